#pragma once
// Keeps the seated passengers' gold labels over their seats and apart. The
// labels are children of the HUD canvas, which follows the camera, so a label
// left alone moves with every camera move: each interface pass (after the
// canvas has followed the camera) puts every label back at its seat's world
// point. Where a label's coin and number would overlap a neighbour's on screen
// it is lifted by whole rows until it is clear.
//
// Sits on the HUD canvas's object, after the Canvas: its pass runs after the
// canvas has been placed for the frame.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

namespace game {

class PenontonScript;

class GoldLabelLayout : public eng::ComponentT<GoldLabelLayout> {
public:
    static constexpr const char* kTypeName = "GoldLabelLayout";
    // Rows a label may climb to get clear of its neighbours.
    static constexpr int kMaxRows = 3;
    // Room kept between two labels on screen, in pixels.
    static constexpr float kGapPixels = 4.0f;

    // A label's coin and number on screen: pixels, top-left origin, y down.
    struct ScreenBox {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool overlaps(const ScreenBox& o, float gap = 0) const {
            return left < o.right + gap && o.left < right + gap && top < o.bottom + gap && o.top < bottom + gap;
        }
    };

    // The main camera's projection, worked out once per pass.
    struct View {
        explicit View(const eng::Camera& cam);
        // World point to screen pixels (top-left origin); z the distance along the view axis.
        eng::Vec3 toScreen(eng::Vec3 world) const;
        // The world point at a screen pixel and a distance along the view axis.
        eng::Vec3 toWorld(eng::Vec2 screen, float depth) const;
        eng::Mat4 worldToView, viewToWorld;
        float focal, cx, cy;
    };

    // Places every seated passenger's label; runs in every interface pass.
    void layout();
    // The box a label's coin and number cover on screen where it stands now.
    static ScreenBox screenBox(const eng::GameObject& label, const View& view);
    // 1 when every label stands over its seat's point (at most kMaxRows rows above it).
    bool labelsOverSeats() const;
    // Pairs of labels whose boxes overlap on screen.
    int overlappingPairs() const;
    // "x:y" of every label on screen, in seating order.
    std::string positionsText() const;
    // The row of every label, in seating order.
    std::string rowsText() const;

    void awake() override;
    void onGUI() override { layout(); }
    void onDestroy() override;

private:
    struct Placed {
        PenontonScript* member = nullptr;
        int row = 0;
    };
    struct Item {
        PenontonScript* member;
        eng::Vec3 anchor;    // the seat's point on screen
        ScreenBox box;       // at row 0
        std::size_t seated;  // place in the seating order
        int row;
    };
    std::vector<PenontonScript*> members() const;
    std::vector<Placed> placed_;  // seating order
    // Reused by every pass.
    std::vector<Item> items_;
    std::vector<ScreenBox> taken_;
};

}  // namespace game

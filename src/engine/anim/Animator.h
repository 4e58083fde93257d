#pragma once
// A state machine of named animation states driven by parameters. It moves no
// object itself: figures read currentStateName() and normalizedTime() each
// frame and pose themselves.
//
// Scene data:
//   {"type": "Animator",
//    "parameters": [{"name": "Dancing", "type": "bool"|"int"|"float"|"trigger", "default": false}],
//    "states": [{"name": "Idle", "length": 1.0, "loop": true, "speed": 1, "clip": "Idle"}],
//    "defaultState": "Idle",                       (else the first state)
//    "transitions": [{"from": "Idle" | "Any", "to": "Dance",
//                     "conditions": [["Dancing", "==", true], ["Wave"], ["Move", ">", 2]],
//                     "exitTime": 0.9,              (optional: normalized time to wait for)
//                     "canTransitionToSelf": false}],
//    "layers": [{"name": ..., "states": ..., "transitions": ..., "defaultState": ...}]}
// Top-level states/transitions form layer 0; "layers" adds further layers.
// A condition of one name is a trigger (or a bool that must be true). Each
// update, per layer, the first transition from "Any" whose conditions hold wins,
// else the first from the current state; the triggers it tested are consumed.
// A transition without conditions waits for exitTime (1 when not given).
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {

enum class AnimParamType { Bool, Int, Float, Trigger };

class Animator : public ComponentT<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";

    struct Parameter {
        AnimParamType type = AnimParamType::Bool;
        bool b = false;
        int i = 0;
        float f = 0;
    };
    enum class Op { Eq, Ne, Gt, Lt, Ge, Le, If, IfNot };
    struct Condition {
        std::string param;
        Op op = Op::If;
        float value = 0;
    };
    struct State {
        std::string name;
        std::string clip;  // the clip it plays; the state's name unless given
        float length = 1.0f;
        bool loop = true;
        float speed = 1.0f;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        float exitTime = -1;  // < 0: none
        bool canTransitionToSelf = false;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::vector<Transition> transitions;
        int current = -1;
        float time = 0;  // seconds in the current state
    };

    float speed = 1.0f;

    // --- parameters (unknown names log once and do nothing)
    bool hasParameter(const std::string& name) const { return params_.count(name) != 0; }
    void addParameter(const std::string& name, AnimParamType type);
    void setBool(const std::string& name, bool v);
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int v);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float v);
    float getFloat(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;

    // --- states
    // Jumps to a state (by name, else by clip name) at a normalized time.
    void play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
    bool hasState(const std::string& stateName, int layer = 0) const;
    std::string currentStateName(int layer = 0) const;
    std::string currentClipName(int layer = 0) const;
    float normalizedTime(int layer = 0) const;  // may pass 1 for looping states
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Builds a layer by code (tests, generated figures); returns its index.
    int addLayer(Layer layer);
    // Advances time and takes transitions (update() does this every frame).
    void step(float dt);

    void update() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;

private:
    Parameter* param(const std::string& name, AnimParamType type, const char* what);
    const Parameter* param(const std::string& name) const;
    bool holds(const Transition& t) const;
    void consumeTriggers(const Transition& t);
    void loadLayer(const nlohmann::json& d, Layer& layer);
    const State* currentState(int layer) const;

    std::map<std::string, Parameter> params_;
    std::vector<Layer> layers_;
    mutable std::vector<std::string> warned_;
};

}  // namespace eng

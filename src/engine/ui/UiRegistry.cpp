/*
 * Enters the interface's component types in the registry passed in and binds a few of their
 * methods to string names. Both steps work on the caller's registry; nothing is kept here.
 */
#include "engine/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PagedScroller.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiQuery.h"

namespace eng {

void registerUiComponents(ComponentRegistry& r) {
    r.add<RectTransform>();
    r.add<Canvas>();
    r.add<GraphicRaycaster>();
    r.add<Image>();
    r.add<Text>();
    r.add<Button>();
    r.add<InputField>();
    r.add<PagedScroller>();
    r.add<PointerArea>();
    r.add<EventSystem>();
    r.add<RectMask2D>();
    r.add<ScrollView>();
    r.add<VerticalLayout>();
    // The string is a key of its own: renaming the C++ method leaves it unchanged.
    r.method<Button>("press", &Button::press);
    r.method<PagedScroller>("next", &PagedScroller::next);
    r.method<PagedScroller>("previous", &PagedScroller::previous);
    r.method<InputField>("activate", &InputField::activate);
}

}  // namespace eng

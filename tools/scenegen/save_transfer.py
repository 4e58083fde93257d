"""The options' Export and Import of the save code: two buttons in the options popup, between the
account and the entries, and the SaveTransfer component on "UI" that they call. Texts come from
assets/Localization/Assets/SaveCodeTexts.json."""
import json
import os

import shapes
from hud import INK, popup_button

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
with open(os.path.join(ROOT, "assets", "Localization", "Assets", "SaveCodeTexts.json"), encoding="utf-8") as f:
    TEXTS = json.load(f)

BUTTONS = [  # (name, caption key, method, anchors, colour)
    ("btn_exportSave", "optionsExportSave", "exportSave", (0.05, 0.49), "#43aa8b"),
    ("btn_importSave", "optionsImportSave", "importSave", (0.51, 0.95), "#577590"),
]
# The row sits in the gap between the entries (up to 96 from the bottom) and the account plate.
ROW_Y, ROW_HEIGHT = 100, 40


def parent_of(node, name):
    """The object below node whose children hold the one named name."""
    kids = node.get("children", [])
    if any(c["name"] == name for c in kids):
        return node
    for c in kids:
        found = parent_of(c, name)
        if found:
            return found
    return None


def install(objects):
    by_name = {o["name"]: o for o in objects}
    option = next(p for p in by_name["PopupUI"]["children"] if p["name"] == "UIPopupOption")
    # Beside the entries, on the same panel.
    parent = parent_of(option, "btn_language")
    for name, caption, method, anchors, color in BUTTONS:
        b = popup_button(name, (caption,) + tuple(TEXTS[caption]), [{"target": "UI", "method": "SaveTransfer." + method}],
                         anchors, color=color, outline=INK, y=ROW_Y, height=ROW_HEIGHT, size=20)
        parent["children"].append(b)
    by_name["UI"]["components"].append({"type": "SaveTransfer"})
    for key in [k for k in shapes.SCENE_TEXTS if k in TEXTS]:
        if shapes.SCENE_TEXTS.pop(key) != TEXTS[key]:
            raise ValueError("key %s differs from SaveCodeTexts.json" % key)

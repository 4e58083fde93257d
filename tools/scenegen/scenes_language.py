"""The first start's language choice: the title and a panel with the two language buttons."""
from scenes_common import INK, PAPER, button, camera, canvas, event_system, managers, title
from shapes import image, rect, stretch, text, ui

PANEL = "LanguageUI/PanelLanguage"


def language_button(name, badge, badge_color, caption, lang, y):
    click = [{"target": PANEL, "method": "PopupLanguageAwal.changeLanguage", "arg": lang}]
    return button(name, rect((0.1, 0), (0.9, 0), pivot=(0.5, 0), pos=(0, y), size=(0, 84)), "#7b6cf6", [
        ui("Badge", rect((0, 0.5), pivot=(0, 0.5), pos=(16, 3), size=(62, 50)),
           [image(None, badge_color, cornerRadius=12)],
           [ui("Text", stretch(), [text(badge, 26, "#ffffff", outline=INK)])]),
        ui("Text", stretch((90, 8, 16, 2)), [text(caption, 32, "#ffffff", outline=INK, wrap=False)]),
    ], click)


def panel():
    # Both languages at once: nothing is chosen yet.
    return ui("PanelLanguage", rect(pos=(0, -70), size=(580, 380)), [{"type": "PopupLanguageAwal"}], [
        ui("Shadow", stretch((4, -12, 4, 10)), [image(None, "#1c143366", cornerRadius=34)]),
        ui("Panel", stretch(), [image(None, PAPER, raycast=True, cornerRadius=32)]),
        ui("Header", rect((0.07, 1), (0.93, 1), pivot=(0.5, 0.5), pos=(0, -8), size=(0, 76)),
           [image("art/ribbon", "#2a9d8f")],
           [ui("txt_title", stretch((14, 6, 14, 2)),
               [text("Pilih bahasa \u00b7 Choose a language", 32, "#ffffff", outline=INK, wrap=False)])]),
        language_button("btn_indonesia", "ID", "#e63946", "Bahasa Indonesia", "indonesia", 160),
        language_button("btn_english", "EN", "#1d4e89", "English", "english", 52),
    ])


def scene():
    return {"objects": [
        managers(),
        {"name": "Art", "components": [{"type": "GameArt"}]},
        camera(),
        event_system(),
        canvas("LanguageUI", [*title((0, 250), size=72, sub=False), panel()]),
    ]}

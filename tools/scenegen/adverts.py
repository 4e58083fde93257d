"""The rewarded adverts: the manager's settings and the house advert's full-screen card, which
advertises one of the game's own features (performers, stages, mini-games) with a countdown and a
close button. Texts come from assets/Localization/Assets/AdvertTexts.json."""
import json
import os

from shapes import button_comp, image, rect, stretch, text, ui

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
with open(os.path.join(ROOT, "assets", "Localization", "Assets", "AdvertTexts.json"), encoding="utf-8") as f:
    TEXTS = json.load(f)

INK = "#3b2f63"
PAPER = "#fff7ea"
POPUP = "PopupUI/UIHouseAdvert"
SCREEN = "AdvertScreen"
# Game seconds of watching before the reward is earned.
WATCH_SECONDS = 5

# Unit ids: configuration values of the advertising service (the house adverts ignore them).
APP_ID = "lintarparuvel-house"
REWARDED_ID = "house-rewarded"
TEST_REWARDED = "house-rewarded-test"
IS_TESTING = False


def tr(key, size, color="#ffffff", **kw):
    """A translated static text: the Indonesian text in the scene, its key for the language switch."""
    return [text(TEXTS[key][0], size, color, **kw), {"type": "LocalizeText", "key": key}]


def manager():
    return {"type": "AdsManager", "appId": APP_ID, "rewardedId": REWARDED_ID, "testRewarded": TEST_REWARDED,
            "isTesting": IS_TESTING}


def screen():
    """The object that stays active and shows the card when an advert plays."""
    return {"name": SCREEN, "components": [{
        "type": "HouseAdvertCard", "popup": POPUP, "watchSeconds": WATCH_SECONDS,
        "txtCountdown": POPUP + "/Panel/Countdown/txt_countdown",
        "cards": [POPUP + "/Panel/Card%d" % i for i in range(3)]}]}


# The card's size on a wide screen; on a tall one it narrows to the screen and grows a little.
CARD_W, CARD_H = 600, 660


def picture(color, sprite, glyph, glyph_color):
    """The card's picture: a coloured panel with a burst behind a big glyph."""
    return ui("Picture", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -78), size=(200, 160)),
              [image(None, color, cornerRadius=30)], [
                  ui("Burst", stretch((8, 8, 8, 8)), [image("art/sunburst", "#ffffff88")]),
                  ui("Art", rect(pos=(0, 12), size=(110, 110)), [image(sprite)]),
                  ui("Glyph", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 2), size=(200, 50)),
                     [text(glyph, 40, glyph_color, outline=INK)]),
              ])


def card(i, color, sprite, glyph, glyph_color="#ffffff"):
    """One advert: picture, headline, line and the button it invites to, across the card's width."""
    k = "advertCard%d" % i
    return ui("Card%d" % i, stretch(), [], [
        picture(color, sprite, glyph, glyph_color),
        ui("txt_headline", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -244), size=(-48, 72)),
           tr(k + "Title", 34, color, outline=INK)),
        # Between the headline and the button: a taller card (a tall window) gives it more lines.
        ui("txt_body", stretch((30, 222, 30, 322)), tr(k + "Text", 24, INK, bold=False)),
        # What the advert invites to; a picture of a button, as adverts have.
        ui("Pill", rect((0.15, 0), (0.85, 0), pivot=(0.5, 0), pos=(0, 150), size=(0, 64)),
           [image("art/button", color)], [ui("Text", stretch((10, 8, 10, 2)),
                                             tr(k + "Button", 28, outline=INK, wrap=False))]),
    ], active=(i == 0))


def popup():
    """The card over everything else of the popups (the last child of PopupUI)."""
    close = [{"target": SCREEN, "method": "HouseAdvertCard.close"}]
    return ui("UIHouseAdvert", stretch(), [], [
        ui("Shade", rect(pos=(0, 0), size=(6000, 4000)), [image(None, "#1c1433f0", raycast=True)]),
        ui("Panel", rect(pos=(0, 0), size=(CARD_W, CARD_H)),
           [image(None, PAPER, raycast=True, cornerRadius=36),
            {"type": "PopupFit", "width": CARD_W, "height": CARD_H, "margin": 16, "grow": 0.15}], [
            ui("Header", rect((0, 1), pivot=(0, 0.5), pos=(30, 0), size=(200, 60)),
               [image("art/ribbon", "#7b6cf6")],
               [ui("txt_title", stretch((12, 6, 12, 2)), tr("advertTitle", 30, outline=INK, wrap=False))]),
            ui("txt_sponsor", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -38), size=(-60, 32)),
               tr("advertSponsor", 22, "#7b6cf6", bold=False, wrap=False)),
            card(0, "#ff4d9d", "art/star", "\u266b"),
            card(1, "#2a9d8f", "art/disco", "\u25a4"),
            card(2, "#ffb703", "art/likecoin", "\u2665", "#ff4d9d"),
            ui("txt_hint", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 104), size=(-40, 32)),
               tr("advertCloseHint", 22, "#8a7fb0", bold=False, wrap=False)),
            ui("Countdown", rect((0.08, 0), (0.92, 0), pivot=(0.5, 0), pos=(0, 26), size=(0, 64)),
               [image(None, "#1c1433e6", cornerRadius=32)],
               [ui("txt_countdown", stretch((16, 4, 16, 4)),
                   [text("", 30, "#ffd166", outline=INK, wrap=False)])]),
            ui("btn_close", rect((1, 1), pivot=(0.5, 0.5), pos=(-12, -12), size=(68, 68)),
               [image("ui/circle", "#e63946", raycast=True), button_comp(close)],
               [ui("Icon", stretch((0, 4, 0, 0)), [text("\u2716", 30, "#ffffff")])]),
        ]),
    ], active=False)


def install(objects):
    """Adds the advert manager to the managers, the card as the last popup and its screen object."""
    by_name = {o["name"]: o for o in objects}
    by_name["Managers"]["components"].append(manager())
    by_name["PopupUI"].setdefault("children", []).append(popup())
    objects.append(screen())

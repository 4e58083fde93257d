"""The online features in the scene: the server connection and the comment downloads ("Online"),
the HUD button of the online corner, its popup (the account's name, the news, the coupon box) and
the coupon box."""
import hud
from hud import INK, P, popup, popup_button, round_button
from shapes import image, label, node, rect, stretch, text, ui

# The coupon box takes codes of up to this many characters (the server keeps 64 bytes).
COUPON_CHARS = 64
ONLINE_POPUP = P + "UIPopupOnline"
COUPON_BOX = P + "UIPopupKupon"


def online_node():
    """The connection to the game's server and the start-up downloads of the fan comments."""
    return node("Online", comps=[{"type": "ServerConnection"}, {"type": "FanCommentsDownload"}])


def with_hud_button(main_ui):
    """The HUD with the online corner's button in the right column, under the language button."""
    button = round_button("btnOnline", "\u2601", "#4cc9f0", (-52, -326), glyph_scale=0.5,
                          onclick=[{"target": ONLINE_POPUP, "method": "OnlinePopup.showPopupOnline"}])
    kids = main_ui["children"]
    at = next(i for i, k in enumerate(kids) if k["name"] == "btnLanguage") + 1
    kids.insert(at, button)
    return main_ui


def wide_button(name, caption, onclick, y, color="#7b6cf6", outline=INK):
    b = popup_button(name, caption, onclick, (0.12, 0.88), color=color, outline=outline, y=y, height=70, size=30)
    return b


def field(limit, hint):
    """A one-line text field in the style of the name popup."""
    return ui("BGContentInput", rect((0.08, 0), (0.92, 0), pivot=(0.5, 0), pos=(0, 124), size=(0, 72)),
              [image(None, "#ffffff", raycast=True, cornerRadius=20),
               {"type": "InputField", "characterLimit": limit}], [
                  ui("Placeholder", stretch((22, 6, 22, 6)),
                     label(*hint, size=30, color="#9a90b8", bold=False, align="MiddleLeft")),
                  ui("Text", stretch((22, 6, 22, 6)), [text("", 30, INK, bold=False, align="MiddleLeft")]),
              ])


def online_popup():
    name_plate = ui("AccountContent", rect((0.1, 1), (0.9, 1), pivot=(0.5, 1), pos=(0, -92), size=(0, 96)),
                    [image(None, "#f3e6d0", cornerRadius=22)], [
                        ui("txt_caption", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -6), size=(-24, 30)),
                           label("sceneOnlineNama", "Nama akunmu", "Your account name", size=22, color="#7a6a9a",
                                 bold=False)),
                        ui("txt_username", stretch((16, 8, 16, 34)), [text("", 32, INK)]),
                    ])
    return popup("UIPopupOnline", ("scenePopupOnline", "Akun & kabar", "Account & news"), (600, 520), "#4cc9f0",
                 content=False, close=True, grow=0.3,
                 comps=[{"type": "OnlinePopup", "txtUsername": ONLINE_POPUP + "/AccountContent/txt_username",
                         "couponBox": COUPON_BOX}],
                 extra=[
                     name_plate,
                     wide_button("btn_gantiNama", ("sceneBtnGantiNama", "Ganti nama", "Change name"),
                                 [{"target": ONLINE_POPUP, "method": "OnlinePopup.showPopupGantiNama"}], 212,
                                 color="#2a9d8f"),
                     wide_button("btn_news", ("sceneBtnKabar", "Kabar terbaru", "What's new"),
                                 [{"target": "UI", "method": "UIManager.checkInfoTerbaru"}], 124),
                     wide_button("btn_kupon", ("sceneBtnKupon", "Tukar kupon", "Redeem a coupon"),
                                 [{"target": ONLINE_POPUP, "method": "OnlinePopup.showPopupKupon"}], 36,
                                 color="#ffb703", outline="#8a5a00"),
                 ])


def coupon_box():
    return popup("UIPopupKupon", ("scenePopupKupon", "Punya kupon?", "Got a coupon?"), (620, 430), "#ffb703",
                 content=("sceneKuponText", "Tulis kode kuponmu, hadiahnya langsung masuk!",
                          "Type your coupon code and get your prize right away!"),
                 ok=(("sceneBtnTukar", "Tukar", "Redeem"), [{"target": COUPON_BOX, "method": "KuponChecker.Check"}]),
                 close=True, inset=(44, 222, 44, 62), content_size=28,
                 comps=[{"type": "KuponChecker", "inputText": COUPON_BOX + "/BGContentInput"}],
                 extra=[field(COUPON_CHARS, ("sceneKuponHint", "Kode kupon...", "Coupon code..."))])


def popups():
    """The feature popups of the online corner: the coupon box after its popup, so it is drawn over it."""
    return [online_popup(), coupon_box()]

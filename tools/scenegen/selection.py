"""The character and stage selection popups and the shop page of the upgrade panel."""


def selection_popups():
    """The two paged selection popups (under PopupUI, with the feature popups)."""
    return []


def shop_page_children():
    """The entries of the shop page (panelUIIAPUpgrade): one per character and per stage."""
    return []

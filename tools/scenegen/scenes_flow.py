"""Writes the scenes around the main one: loading, language choice and the opening story, and their texts."""
import os

import scenes_common
import scenes_language
import scenes_loading
import scenes_opening


def write_assets(out, write, write_texts):
    write(os.path.join(out, "Scenes/scn_loading.json"), scenes_loading.scene())
    write(os.path.join(out, "Scenes/scn_language.json"), scenes_language.scene())
    write(os.path.join(out, "Scenes/scn_opening.json"), scenes_opening.scene())
    write_texts(os.path.join(out, "Localization/Assets/OpeningTexts.json"), scenes_common.TEXTS)

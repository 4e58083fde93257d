"""The game's own background music: the main camera's streamed source and what it plays."""

# The loops of tools/soundgen/music.py, by stage number and by mini-game number.
STAGE_TRACKS = ["music_bus", "music_warung", "music_taman", "music_konser"]
MINI_GAME_TRACKS = ["music_minigame1", "music_minigame2"]
VOLUME = 0.6  # under the effects and the performer's voice


def camera_components():
    return [{"type": "AudioSource", "streamed": True, "loop": True, "volume": VOLUME},
            {"type": "BackgroundMusic", "stageTracks": STAGE_TRACKS, "miniGameTracks": MINI_GAME_TRACKS}]

"""The cloud save in the scene: its component on the controller's object."""


def game_manager_component():
    """CloudSaver signs in on its first frame and runs the save and load flows."""
    return {"type": "CloudSaver"}

"""Where the program's components are, as the windows themselves say it: the file the build
writes with `render_windows --geometry` (geometry.json at the top of the build folder). Places
are in a window's client area as it opens; the sheet's are in its content, not scrolled.

The page's tests read the same file (tests/e2e/page/windows.js)."""

import json


class Window:
    def __init__(self, described):
        self.title = described["title"]
        self.client = tuple(described["client"])
        self._components = described["components"]
        # The sheet's only: its scrolled content's size, its scroll bars' thickness, and where
        # its frame goes on a screen with space for it.
        self.content = tuple(described.get("content", self.client))
        self.scroll_bar = described.get("scrollBar", 0)
        self.designed_position = tuple(described.get("designedPosition", (0, 0)))
        # The selection window's year items by year index; the sheet's choice boxes by question
        # and choice; each window's commands, and the sheet's heading and score line, by role.
        self._years = described.get("years", [])
        self._choice_boxes = described.get("choiceBoxes", [])
        self._commands = described.get("commands", {})
        self._score_line = described.get("scoreLine", {})
        self.heading = described.get("heading")

    def box(self, q, c):
        """The name of the check box of choice c of question q."""
        return self._choice_boxes[q - 1][c - 1]

    def year(self, index):
        """The name of the year group's item `index`."""
        return self._years[index]

    def command(self, role):
        """The name of the button of a command, by its role (tools/render_windows.cpp says
        each)."""
        return self._named(self._commands, role, "command")

    def score_line(self, role):
        """The name of a label of the sheet's score line, by its role."""
        return self._named(self._score_line, role, "score line's label")

    @staticmethod
    def _named(roles, role, what):
        if role not in roles:
            raise KeyError(f"geometry.json names no {what} {role!r}")
        return roles[role]

    def rect(self, name):
        """x, y, width, height of a component."""
        return tuple(self._components[name]["rect"])

    def point(self, name):
        """Where a click on a component lands: a check box or radio button on its indicator,
        anything else in its middle."""
        return tuple(self._components[name]["point"])

    def tick(self, name):
        """The inside of a check box's indicator, dark where it is ticked."""
        return tuple(self._components[name]["tick"])

    def caption(self, name):
        """A check box's or radio button's caption, beside its indicator."""
        return tuple(self._components[name]["caption"])


def load(path):
    """The selection window and the sheet, from the file at `path`."""
    with open(path, encoding="utf-8") as f:
        described = json.load(f)
    return Window(described["selection"]), Window(described["sheet"])

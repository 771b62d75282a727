"""What the program's menus hold, as the end-to-end tests expect to find them: every item's
caption as stored ("&" access marks, a tab before the shortcut text), whether the frame
menu and the sheet menu enable it, and its help line for the status bar.

`Item.name` is the caption a screen reader gets (Qt drops the "&" marks and keeps the
shortcut after the tab); `Item.label` what a user reads in the menu.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Iterator, Optional

import atspi


@dataclass
class Item:
    text: str                       # the caption as stored
    help: str = ""                  # the status-bar help line
    frame_enabled: bool = True      # enabled in the frame's own menu
    sheet_enabled: Optional[bool] = None  # in a sheet's menu (None: as in the frame's)
    items: list["Item"] = field(default_factory=list)
    hidden: bool = False            # hidden once the sheet kinds are registered

    @property
    def separator(self) -> bool:
        return self.text == "-"

    @property
    def name(self) -> str:
        """The accessible name: '&' marks dropped, without the shortcut text after the tab
        (the shortcut is the item's key binding)."""
        return atspi.label(self.text)

    @property
    def label(self) -> str:
        return atspi.label(self.text)

    def enabled(self, sheet_menu: bool) -> bool:
        if sheet_menu and self.sheet_enabled is not None:
            return self.sheet_enabled
        return self.frame_enabled


def _sheet_kinds() -> list[Item]:
    kinds = [Item(f"Untitled for Sheet {n}") for n in (1, 2, 3)]
    return kinds + [Item(f"<sheet{n}>", hidden=True) for n in range(4, 11)]


SEP = "-"

MENU: list[Item] = [
    Item("&File", items=[
        Item("&New", "Open a new sheet", items=_sheet_kinds()),
        Item("&Open...\tCtrl+O", "Open..."),
        Item("&Close\tCtrl+W", "Close active sheet", frame_enabled=False, sheet_enabled=True),
        Item(SEP),
        Item("&Print\tCtrl+P", "Print active sheet", frame_enabled=False, sheet_enabled=True),
        Item("Print Set&up...", "Setup printer"),
        Item(SEP),
        Item("&Toolbars...", "Configure toolbars"),
        Item(SEP),
        Item("E&xit", "Exit program"),
    ]),
    Item("主演", items=[
        Item("主演0"),
        Item("主演1", items=[Item("歌曲"), Item("音乐")]),
        Item("主演2"),
    ]),
    Item("&Edit", items=[
        Item("&Undo\tCtrl+Z", "Undo last operation", frame_enabled=False),
        Item(SEP),
        Item("Cu&t\tCtrl+X", "Cut text to clipboard", frame_enabled=False),
        Item("&Copy\tCtrl+C", "Copy text to clipboard", frame_enabled=False),
        Item("&Paste\tCtrl+V", "Paste text from clipboard", frame_enabled=False),
        Item("Clear", "Clear text", frame_enabled=False),
    ]),
    Item("&Window", items=[
        Item("Tile &Vertical", "Arrange all as vertically tiled", False, True),
        Item("Tile &Horizontal", "Arrange all as horizontally tiled", False, True),
        Item("&Layer", "Arrange all as layered", False, True),
        Item("&Cascade", "Arrange all as cascaded", False, True),
        Item(SEP),
        Item("Arrange &Icons", "Arrange all icons", False, True),
    ]),
    Item("&Help", items=[
        Item("Help &Index\tF1", "Display Help index", frame_enabled=False),
        Item("&Search for Help on...", "Search for Help topic", frame_enabled=False),
        Item(SEP),
        Item("&About...", 'Display "About" window'),
    ]),
]

TITLES = [t.label for t in MENU]


def walk(items: list[Item] = MENU, path: tuple[str, ...] = ()) -> Iterator[tuple[tuple[str, ...], Item]]:
    """Every item, depth first, with its path of labels from the menu bar."""
    for item in items:
        here = path + (item.label,)
        yield here, item
        yield from walk(item.items, here)


def level_order(items: list[Item] = MENU) -> list[str]:
    """The stored captions level by level, children grouped by parent in parent order:
    the order in which the menu tree window lists them."""
    out: list[str] = []
    level = list(items)
    while level:
        out.extend(i.text for i in level)
        level = [child for i in level for child in i.items]
    return out


def find(path: str) -> Item:
    for here, item in walk():
        if "/".join(here) == path:
            return item
    raise KeyError(path)

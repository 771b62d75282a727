"""Looking at screenshots: where the ink is in a region, whether text reaches a control's edge.
ImageMagick does the reading (`convert`); nothing beyond the harness's packages is needed.

Regions are (x, y, width, height) in screen pixels.
"""

from __future__ import annotations

import os
import subprocess
import threading
import time
from typing import Optional

import x11


def grey(path: str, region: tuple[int, int, int, int]) -> list[list[int]]:
    """The region of the image as rows of grey values 0 (black) to 255 (white)."""
    x, y, w, h = region
    proc = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                           "-colorspace", "Gray", "-depth", "8", "gray:-"],
                          capture_output=True, timeout=30)
    if proc.returncode != 0:
        raise x11.X11Error(f"convert could not read {path}: {proc.stderr.decode().strip()}")
    data = proc.stdout
    if len(data) != w * h:
        raise x11.X11Error(f"{path}: region {region} is not inside the image")
    return [list(data[r * w:(r + 1) * w]) for r in range(h)]


def ink_box(path: str, region: tuple[int, int, int, int], contrast: int = 60
            ) -> Optional[tuple[int, int, int, int]]:
    """The bounding box (x, y, width, height, relative to the region) of the pixels that stand
    out from the region's ground (its most common grey) by more than `contrast`: dark text on
    a light face, light text on a highlight, greyed text alike. None when there are none."""
    rows = grey(path, region)
    counts = [0] * 256
    for row in rows:
        for value in row:
            counts[value] += 1
    ground = max(range(256), key=counts.__getitem__)
    xs, ys = [], []
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if abs(value - ground) > contrast:
                xs.append(c)
                ys.append(r)
    if not xs:
        return None
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def capture(region: tuple[int, int, int, int], path: str) -> str:
    x, y, w, h = region
    subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", path],
                   capture_output=True, timeout=20, check=True)
    return path


class Burst:
    """Screenshots of one region, taken one after another in the background, to catch what
    shows only for a moment."""

    def __init__(self, region: tuple[int, int, int, int], name: str, limit: int = 100):
        self.region, self.name, self.limit = region, name, limit
        self.shots: list[tuple[float, str]] = []
        self._stop = False
        self._thread = threading.Thread(target=self._run, daemon=True)

    def _run(self) -> None:
        for i in range(self.limit):
            if self._stop:
                break
            path = os.path.join(x11.artifacts_dir(), f"{self.name}-{i:02d}.png")
            try:
                capture(self.region, path)
            except (subprocess.SubprocessError, OSError):
                continue
            self.shots.append((time.monotonic(), path))

    def __enter__(self) -> "Burst":
        self._thread.start()
        return self

    def __exit__(self, *exc) -> None:
        self._stop = True
        self._thread.join(timeout=30)

    def remove(self, keep: Optional[str] = None) -> None:
        """Deletes the shots but `keep`."""
        for _, path in self.shots:
            if path != keep:
                try:
                    os.remove(path)
                except OSError:
                    pass

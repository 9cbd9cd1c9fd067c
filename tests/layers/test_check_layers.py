#!/usr/bin/env python3
"""The layer check on planted includes in a temporary copy of src/.
Usage: test_check_layers.py SRC_DIR"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check_layers.py")

# (file to plant in, include planted, True when the check must fail)
CASES = [
    ("play/GameUI.cpp", "pages/MenuPage.h", True),            # up one layer
    ("audio/EnvSounds.cpp", "app/GameApp.h", True),           # the application object
    ("platform/Clock.cpp", "engine/CRenderer.h", True),
    ("core/Files.cpp", "platform/desktop/Window.h", True),    # services never see the desktop
    ("ui/UIButton.cpp", "audio/SoundManager.h", True),        # a sibling
    ("pages/LevelPage.cpp", "solver/PuzzleSolver.h", True),   # a sibling branch
    ("engine/CFont.cpp", "app/Anything.h", True),             # the page tables
    ("core/Files.cpp", "frontend/Anything.h", True),
    # The puzzle model sees nothing of the screen: not the level's drawing, the widgets, the
    # engine's drawing, the sound or the desktop.
    ("puzzle/PuzzelManager.cpp", "play/LevelView.h", True),
    ("puzzle/Animal.cpp", "ui/UILabel.h", True),
    ("puzzle/LevelPlay.cpp", "engine/CRenderer.h", True),
    ("puzzle/AnimalPlay.cpp", "audio/SoundManager.h", True),
    ("puzzle/PuzzleArt.cpp", "platform/desktop/Window.h", True),
    ("puzzle/PuzzleArt.cpp", "platform/gfx/SoftDevice.h", True),
    ("solver/SolverSearch.cpp", "engine/CSprite.h", True),
    ("pages/LevelPage.cpp", "puzzle/Animal.h", False),        # down
    ("play/LevelView.cpp", "puzzle/PuzzelManager.h", False),  # the drawing sees the model
    ("app/GameApp.cpp", "app/MainMenu.h", False),             # the top sees everything
    ("app/main.cpp", "solver/PuzzleSolver.h", False),
    ("puzzle/Animal.cpp", "core/gfx_meta.h", False),
    ("puzzle/Animal.cpp", "vector", False),                   # no folder
]


def run(src):
    return subprocess.run([sys.executable, str(CHECK), str(src)], capture_output=True, text=True)


def main():
    source = pathlib.Path(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        copy = pathlib.Path(temp) / "src"
        shutil.copytree(source, copy)
        clean = run(copy)
        if clean.returncode != 0:
            failures.append("the unchanged copy fails:\n" + clean.stdout + clean.stderr)
        for file, include, must_fail in CASES:
            path = copy / file
            original = path.read_text()
            lines = original.splitlines(keepends=True)
            # Planted after the first line, so the reported line is 2.
            lines.insert(1, f'#include "{include}"\n')
            path.write_text("".join(lines))
            result = run(copy)
            path.write_text(original)
            expected = f"src/{file}:2: "
            if must_fail:
                if result.returncode != 1:
                    failures.append(f"{file} including {include}: exit {result.returncode}, want 1")
                elif expected not in result.stdout or include not in result.stdout:
                    failures.append(f"{file} including {include}: report does not name {expected}: {result.stdout}")
            elif result.returncode != 0:
                failures.append(f"{file} including {include}: refused: {result.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Mock-ups of the game's pages drawn from the built game folder, with the pages' own widget
positions and strings, for reviewing the art as a whole.

Usage: pages.py GAME_DIR OUTPUT_DIR"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, HERE)

from tidewick_content.errors import run_tool  # noqa: E402

from mockup import Page  # noqa: E402

WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)


def exists(game, name):
    return os.path.exists(os.path.join(game, *name.split("\\")))


def backdrop(page, name):
    if exists(page.game, name):
        page.picture(name, 0, 0)


def message_box(game, out):
    p = Page(game)
    backdrop(p, "Resource\\PlayBk.pic")
    p.window(480, 220)
    p.text(p.string(89), 30, 30, 0, (240, 240, 240, 255), wrap=420)
    bw = p.image("Resource\\button.pic").shape[1] // 4
    bh = p.image("Resource\\button.pic").shape[0]
    y = 220 - bh - 25
    p.button("Resource\\button.pic", 35, y, p.string(4), 0, WHITE, state=1)
    p.button("Resource\\button.pic", 480 - bw - 35, y, p.string(5), 0, WHITE)
    p.save(os.path.join(out, "message_box.png"))


def options(game, out):
    p = Page(game)
    backdrop(p, "Resource\\MainBk.pic")
    p.window(530, 500)
    p.button("Resource\\button.pic", 60, 415, p.string(2), 2)
    p.button("Resource\\button.pic", 285, 415, p.string(3), 2)
    p.text(p.string(103), 160, 35, 1)
    p.text(p.string(7), 40, 95, 2)
    p.button("Resource\\LeftArrow.pic", 250, 82)
    p.button("Resource\\RightArrow.pic", 445, 82, state=1)
    p.text(p.string(13), 315, 95, 2)
    p.text(p.string(6), 40, 140, 2)
    p.check(220, 135, p.string(10), True, 2)
    p.check(350, 135, p.string(9), False, 2)
    p.check(75, 185, p.string(8), True, 2)
    p.check(305, 185, p.string(102), False, 2, hover=True)
    p.text(p.string(100), 40, 240, 2)
    p.hscroll("Resource\\hbig_scrollbk.pic", "Resource\\hbig_scroll.pic", "Resource\\hScrollArrow.pic", 100, 270, 1.0)
    p.text(p.string(101), 40, 315, 2)
    p.hscroll("Resource\\hbig_scrollbk.pic", "Resource\\hbig_scroll.pic", "Resource\\hScrollArrow.pic", 100, 345, 0.7)
    p.text(p.string(14), 30, 388, 2)
    p.save(os.path.join(out, "options.png"))


def file_dialog(game, out):
    p = Page(game)
    backdrop(p, "Resource\\gamebk.pic")
    p.window(485, 545)
    p.button("Resource\\button.pic", 30, 460, p.string(15))
    p.button("Resource\\button.pic", 285, 460, p.string(17))
    p.text(p.string(19), 40, 80)
    p.text(p.string(20), 110, 80)
    p.text(p.string(18), 40, 40)
    p.picture("Resource\\DrivePanel.pic", 40, 110)
    p.picture("Resource\\FilePanel.pic", 110, 110)
    p.picture("Resource\\textbox.pic", 180, 40)
    p.text("river_run.puz|", 187, 47, 0, BLACK)
    p.text("/", 50, 118, 0, (198, 83, 83, 255))
    rows = [p.string(22), "[Download]", "[Mine]", "fox_and_hen.puz", "island_hop.puz", "river_run.puz"]
    for i, row in enumerate(rows):
        p.text(row, 120, 118 + 16 * i, 0, (198, 83, 83, 255) if i == 5 else BLACK)
    p.vscroll("Resource\\big_scrollbk.pic", "Resource\\big_scroll.pic", "Resource\\ScrollArrow.pic", 380, 90, 0.3)
    p.text(p.string(906), 30, 430)
    p.save(os.path.join(out, "file_dialog.png"))


def upload(game, out):
    p = Page(game)
    backdrop(p, "Resource\\gamebk.pic")
    p.window(450, 490)
    p.button("Resource\\button.pic", 240, 415, p.string(17))
    p.button("Resource\\button.pic", 40, 415, p.string(47), state=1)
    for n, y in ((48, 40), (49, 60), (50, 130), (51, 150)):
        p.text(p.string(n), 40, y)
    p.picture("Resource\\textbox.pic", 40, 80)
    p.text("Mira", 47, 87, 0, BLACK)
    p.picture("Resource\\editbox.pic", 40, 170)
    p.text("Three rivers, two islands and a very hungry fox. Good luck!", 47, 177, 0, BLACK, wrap=316)
    p.vscroll("Resource\\sml_scrollbk.pic", "Resource\\sml_scroll.pic", "Resource\\ScrollArrow.pic", 375, 160)
    p.text(p.string(905), 40, 390, 0, (255, 200, 160, 255))
    p.save(os.path.join(out, "upload.png"))


def profiles(game, out):
    p = Page(game)
    backdrop(p, "Resource\\MainBk.pic")
    p.window(420, 420)
    p.text(p.string(91), 105, 25, 1)
    p.picture("Resource\\ListBox.pic", 50, 75)
    for i, name in enumerate(("Mira", "Tom", "Grandpa Joe")):
        p.text(name, 60, 83 + 22 * i, 2, (206, 108, 108, 255) if i == 1 else WHITE)
    p.vscroll("Resource\\sml_scrollbk.pic", "Resource\\sml_scroll.pic", "Resource\\ScrollArrow.pic", 335, 60)
    p.text(p.string(907), 35, 280)
    p.button("Resource\\button.pic", 25, 300, p.string(93))
    p.button("Resource\\button.pic", 220, 300, p.string(94))
    p.button("Resource\\button.pic", 125, 350, p.string(3))
    p.save(os.path.join(out, "profiles.png"))


def rules(game, out):
    p = Page(game)
    backdrop(p, "Resource\\gamebk.pic")
    p.window(475, 500)
    p.button("Resource\\button.pic", 160, 425, p.string(128))
    p.picture("Resource\\RuleList.pic", 30, 30)
    p.vscroll("Resource\\big_scrollbk.pic", "Resource\\big_scroll.pic", "Resource\\ScrollArrow.pic", 410, 50)
    y = 38
    for text, relation, plate in (("The fox will eat the hen when nobody watches.", 134, "Resource\\EatPic.pic"),
                                  ("The fox fears the dog.", 135, "Resource\\NotEatPic.pic")):
        p.text(text, 50, y + 20, 0, WHITE, wrap=300)
        row = y + 20 + 32 + 20
        plate_img = p.image(plate)
        x = 40 + (350 - (40 + 10 + plate_img.shape[1] + 40 + 10)) // 2
        p.canvas.fill(*p.at(x, row), 40, 36, (200, 120, 60, 255))
        x += 50
        p.picture(plate, x, row + 5)
        tw = p.fonts[0].measure(p.string(relation))[0]
        p.text(p.string(relation), x + (plate_img.shape[1] - tw) // 2, row + 5 + (plate_img.shape[0] - 16) // 2, 0, BLACK)
        p.canvas.fill(*p.at(x + plate_img.shape[1] + 10, row), 40, 36, (230, 230, 200, 255))
        y = row + 40 + 10
    p.save(os.path.join(out, "rules.png"))


PAGES = [message_box, options, file_dialog, upload, profiles, rules]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    for page in PAGES:
        page(game, out)


if __name__ == "__main__":
    run_tool(main)

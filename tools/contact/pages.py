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


def fake_world(p):
    """A stand-in for the level's backdrop: the riverside with the boat and a few animals."""
    sys.path.insert(0, os.path.join(HERE, "..", "art"))
    import creatures
    import scenes
    import style as st
    from tidewick_content import png
    surf = st.surface(1024, 768)
    ctx = st.context(surf)
    scenes.riverside(ctx, 5, horizon=250)
    scenes.river_band(ctx, 1024, [(-20, 420), (300, 426), (700, 420), (1044, 424)],
                      [(-20, 560), (1044, 560)], 6)
    scenes.dock(ctx, 150, 425, 170, 3, 1)
    scenes.dock(ctx, 700, 425, 170, 3, 2)
    for k, x in (("fox", 60), ("hen", 110), ("sack", 20)):
        creatures.draw(ctx, k, x, 420, 60)
    creatures.draw(ctx, "sheep", 880, 420, 55, flip=True)
    creatures.boat_with_crew(ctx, 390, 470, 170, ["dog"])
    p.canvas.blit(png.rgba_from_surface(surf), 0, 0)


def level_page(game, out):
    p = Page(game)
    fake_world(p)
    p.picture("Resource\\gamebk.pic", 0, 0)
    p.picture("Resource\\InGameOverlay1.pic", 0, 566)
    for (x, y), n, state in zip(((10, 595), (129, 672), (423, 650), (717, 673), (835, 595)),
                                (33, 34, 36, 90, 35), (0, 0, 1, 0, 0)):
        p.button("Resource\\ButtonBig.pic", x, y, p.string(n), 1, WHITE, state)
    p.button("Resource\\SpawnBut.pic", 40, 70)
    p.text("3", 82, 92, 1)
    p.button("Resource\\NextDock.pic", 390 - 32, 475)
    p.button("Resource\\NextRiver.pic", 390 - 32 + 64 + 10, 475)
    p.text(p.string(168), 60, 10, 1)
    p.text("01:27", 835, 5, 1)
    p.text(p.string(104) % 450, 512 - p.fonts[1].measure(p.string(104) % 450)[0] // 2, 5, 1)
    dp = p.image("Resource\\DockPointer.pic")
    p.picture("Resource\\DockPointer.pic", 235 - dp.shape[1] // 2, 425 - 120 + 20 - dp.shape[0])
    sp = p.image("Resource\\ScrollPointer.pic")
    p.picture("Resource\\ScrollPointer.pic", 1024 - sp.shape[1], 175, alpha=0.8)
    p.save(os.path.join(out, "level_page.png"))


def creator(game, out):
    p = Page(game)
    fake_world(p)
    p.picture("Resource\\gamebk.pic", 0, 0)
    p.picture("Resource\\ListBox.pic", 355, 565)
    for i, (name, desc) in enumerate((("Fox", "Eats hens"), ("Hen", "Pecks grain"), ("Grain", "A sack of it"))):
        item = "Resource\\PuzzelItemHt.pic" if i == 1 else "Resource\\PuzzelItem.pic"
        p.picture(item, 365, 573 + 50 * i)
        p.text(name, 365 + 10 + 40 + 10, 573 + 50 * i + 10, 0)
        p.text(desc, 365 + 60, 573 + 50 * i + 26, 0, (220, 230, 230, 255))
    p.vscroll("Resource\\sml_scrollbk.pic", "Resource\\sml_scroll.pic", "Resource\\ScrollArrow.pic", 635, 555)
    for (x, y), n in zip(((35, 710), (185, 710), (35, 645), (185, 645), (185, 580), (35, 580)),
                         (15, 16, 24, 30, 28, 29)):
        p.button("Resource\\button.pic", x, y, p.string(n))
    p.text(p.string(31), 755, 705)
    p.button("Resource\\LeftArrow.pic", 700, 700)
    p.text(p.string(32), 875, 705)
    p.button("Resource\\RightArrow.pic", 915, 700)
    sp = p.image("Resource\\spinner.pic")
    a = sp.shape[1] // 4
    for x, y, img, text in ((700, 640, "Resource\\button.pic", p.string(109)),
                            (672, 575, "Resource\\NumPanel.pic", "2"), (830, 575, "Resource\\NumPanel.pic", "3")):
        bw, bh = p.image(img).shape[1] // 4, p.image(img).shape[0]
        tall = max(bh, sp.shape[0] // 2)
        p.canvas.blit(sp[:sp.shape[0] // 2, :a], *p.at(x, y + (tall - sp.shape[0] // 2) // 2))
        p.button(img, x + a, y + (tall - bh) // 2, text, 0, WHITE if img.endswith("button.pic") else BLACK)
        p.canvas.blit(sp[sp.shape[0] // 2:, :a], *p.at(x + a + bw, y + (tall - sp.shape[0] // 2) // 2))
    p.text(p.string(108), 708, 555)
    p.text(p.string(107), 881, 555)
    p.text(p.string(133), 60, 10, 1)
    p.save(os.path.join(out, "creator.png"))


def tutorial_box(p, number, width, x, y, tail, head):
    """A tutorial box as the tutorial draws it: the arrow image laid from tail to head, the
    panel (25 x 25 corners) and the white wrapped text with a 35-pixel margin."""
    import math
    import cairo
    from tidewick_content import png
    arrow = png.read(os.path.join(p.game, "Resource", "arrow.pic"))
    layer = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1024, 768)
    ctx = cairo.Context(layer)
    length = math.hypot(head[0] - tail[0], head[1] - tail[1])
    ctx.translate(*tail)
    ctx.rotate(math.atan2(head[1] - tail[1], head[0] - tail[0]))
    ctx.scale(length / arrow.get_width(), 1)
    ctx.set_source_surface(arrow, 0, -arrow.get_height() / 2)
    ctx.paint()
    p.canvas.blit(png.rgba_from_surface(layer), 0, 0)
    text = p.layout(p.string(number), 0, width - 70)
    th = p.fonts[0].measure(text)[1]
    p.frame9("Resource\\PanelBk.pic", x, y, width, max(150, th + 70), 25, 25)
    p.text(text, x + 35, y + 35, 0)


def creator_tour(game, out):
    creator(game, out)
    p = Page(game)
    p.canvas.pixels[:] = Page(game).canvas.pixels
    from mockup import preview
    p.canvas.blit(preview.load_rgba(os.path.join(out, "creator.png")), 0, 0)
    tutorial_box(p, 703, 380, 230, 250, (430, 400), (470, 572))
    p.save(os.path.join(out, "creator_tour.png"))


def main_menu(game, out):
    p = Page(game)
    p.picture("Resource\\MainBk.pic", 0, 0)
    for (x, y), n in zip(((460, 225), (453, 290), (475, 345), (461, 405), (475, 455)), range(54, 59)):
        p.text(p.string(n), x, y, 1, (22, 234, 0, 255) if n == 55 else WHITE)
    welcome = p.string(95) % "Mira"
    p.text(welcome, 35 + (245 - p.fonts[2].measure(welcome)[0]) // 2, 65, 2)
    p.text(p.string(96), 25, 100, 2)
    p.text(p.string(97), 55, 125, 2)
    p.text(p.string(98), 175, 125, 2)
    p.save(os.path.join(out, "main_menu.png"))


def play_menu(game, out):
    p = Page(game)
    p.picture("Resource\\PlayBk.pic", 0, 0)
    p.picture("Resource\\BkOverlay1.pic", 708, 0)
    p.picture("Resource\\BkOverlay2.pic", 205, 0)
    p.picture("Resource\\butbk2.pic", 415, 505)
    p.button("Resource\\button2.pic", 390, 450, p.string(60), 1)
    p.button("Resource\\button2.pic", 390, 530, p.string(61), 1)
    p.picture("Resource\\butbk.pic", 100, 595)
    p.button("Resource\\button.pic", 83, 555, p.string(62), 1)
    p.button("Resource\\button.pic", 83, 615, p.string(65), 1)
    p.picture("Resource\\butbk.pic", 788, 595)
    p.button("Resource\\button.pic", 771, 555, p.string(64), 1)
    p.button("Resource\\button.pic", 771, 615, p.string(63), 1)
    p.button("Resource\\button.pic", 350, 710, p.string(59), 1)
    p.button("Resource\\button.pic", 508, 710, p.string(79), 1)
    p.text(p.string(66), 445, 415, 2)
    p.text(p.string(67), 97, 530, 2)
    p.text(p.string(68), 782, 530, 2)
    p.text(p.string(80), 473, 685, 2)
    p.picture("Resource\\logo1.pic", 366, 70)
    p.save(os.path.join(out, "play_menu.png"))


def mission_map(game, out, name="standard", background="Resource\\MenuBk.pic", done=7):
    p = Page(game)
    p.picture(background, 0, 0)
    sys.path.insert(0, os.path.join(HERE, "..", "campaign"))
    import build_campaign
    positions = build_campaign.read_positions(os.path.join(game, "Campaign", name + ".ini"))
    for k, (x, y, _) in enumerate(positions):
        image = "Resource\\mission_item2.pic" if k < done else "Resource\\mission_item.pic"
        state = 0 if k < done + 3 else 3
        img = p.frame_of(image, 4, state)
        p.canvas.blit(img, x - img.shape[1] // 2, y - img.shape[0] // 2)
    p.button("Resource\\ButtonBig.pic", 210, 670, p.string(129), 1)
    if done == 0:
        x0, y0, _ = positions[0]
        arrow = p.image("Resource\\DockPointer.pic")
        ay = y0 - 30 - arrow.shape[0] - 20
        p.picture("Resource\\DockPointer.pic", x0 - arrow.shape[1] // 2, ay)
        p.text(p.string(160), x0 + arrow.shape[1] // 2 + 10, ay, 1)
    p.save(os.path.join(out, f"map_{name}.png"))


def survival_map(game, out):
    mission_map(game, out, "survival", "Resource\\SurvivalBk.pic", 0)


def high_scores(game, out):
    p = Page(game)
    p.picture("Resource\\HighScoreBk.pic", 0, 0)
    p.text(p.string(181), 200, 130)
    p.text(p.string(182), 700, 130)
    rows = [("Mira", 3120), ("Grandpa Joe", 2200), ("Tom", 870), ("Player", 0)]
    for i, (name, score) in enumerate(rows):
        colour = (1, 124, 17, 255) if i == 0 else BLACK
        p.text(name, 100, 177 + 38 * i, 0, colour)
        p.text(str(score), 330, 177 + 38 * i, 0, colour)
        p.text(name, 600, 177 + 38 * i, 0, colour)
        p.text(str(score // 2), 830, 177 + 38 * i, 0, colour)
    p.text("3120", 250, 578, 0, BLACK)
    p.text("1560", 750, 578, 0, BLACK)
    p.text(p.string(178), 60, 578, 1)
    p.text(p.string(178), 560, 578, 1)
    p.text(p.string(179), 330, 50, 1)
    p.button("Resource\\ButtonBig.pic", 612, 660, p.string(175), 1)
    p.button("Resource\\ButtonBig.pic", 240, 660, p.string(176), 1)
    p.save(os.path.join(out, "high_scores.png"))


def download(game, out):
    p = Page(game)
    p.picture("Resource\\DownloadBk.pic", 0, 0)
    for k in range(14):
        r, col = divmod(k, 4)
        x, y = 85 + 210 * col, 150 + 90 * r
        p.picture("Resource\\DlPuzzBk.pic", x, y)
        p.text(p.string(74) % (1200 + k), x + 45, y + 15, 0, BLACK)
        p.text(("Fox Crossing", "Three Islands", "Hay Day", "Night Ferry")[k % 4], x + 45, y + 35, 0, BLACK)
    p.button("Resource\\button.pic", 605, 665, p.string(69))
    p.button("Resource\\button.pic", 765, 665, p.string(128))
    p.text(p.string(127), 95, 640)
    for i, (x, n) in enumerate(((95, 71), (245, 72), (395, 73))):
        p.check(x, 670, p.string(n), i == 1)
    p.save(os.path.join(out, "download.png"))


def credits(game, out):
    p = Page(game)
    p.picture("Resource\\CreditBk.pic", 0, 0)
    for (x, y), n in zip(((455, 70), (280, 165), (220, 205), (735, 165), (690, 205), (300, 380), (220, 420),
                          (765, 380), (755, 420), (355, 650)), range(820, 830)):
        p.text(p.string(n), x, y, 1)
    p.save(os.path.join(out, "credits.png"))


def win(game, out):
    p = Page(game)
    p.picture("Resource\\winbk.pic", 0, 0)
    green = (0x75, 0xE9, 0x58, 255)
    for text, y in ((p.string(167) % "Mira", 165), (p.string(164), 230)):
        p.text(text, (1024 - p.fonts[1].measure(text)[0]) // 2, y, 1, green)
    p.text(p.string(166), 375, 700, 0, BLACK)
    p.save(os.path.join(out, "win.png"))


def splashes(game, out):
    for name in ("splash1", "splash2"):
        p = Page(game)
        p.picture(f"Resource\\{name}.pic", 0, 0)
        p.save(os.path.join(out, name + ".png"))


HELP_TEXTS = {
    1: [(751, 280, 80, 350), (752, 43, 405, 200), (753, 260, 405, 200), (754, 482, 405, 200)],
    2: [(755, 60, 245, 600), (756, 350, 340, 250)],
    3: [(757, 70, 65, 600), (758, 135, 95, 500), (759, 135, 190, 500), (760, 135, 280, 500)],
    4: [(761, 265, 60, 350), (762, 42, 397, 200), (763, 260, 397, 200), (764, 480, 397, 200)],
    5: [(765, 325, 90, 330), (766, 325, 260, 330)],
    6: [(767, 90, 50, 500), (768, 225, 105, 380), (769, 225, 165, 380), (770, 225, 235, 380)],
    7: [(771, 60, 40, 600), (772, 215, 130, 440), (773, 215, 250, 440), (774, 215, 355, 440)],
    8: [(775, 50, 50, 10625)],
}


def help_pages(game, out):
    for topic, texts in HELP_TEXTS.items():
        p = Page(game)
        backdrop(p, "Resource\\MainBk.pic")
        p.window(725, 565)
        p.picture("Resource\\help%d.pic" % topic if topic < 8 else "Resource\\helpbk.pic", 25, 25)
        for n, x, y, w in texts:
            p.text(p.string(n), x, y, 0, BLACK, wrap=w)
        if topic > 1:
            p.button("Resource\\LeftArrow.pic", 205, 488, p.string(131))
        if topic < 8:
            p.button("Resource\\RightArrow.pic", 480, 488, p.string(130))
        p.button("Resource\\button.pic", 280, 493, p.string(132))
        p.save(os.path.join(out, f"help{topic}.png"))


def briefing(game, out):
    for name, avatar, pos, rows, title in (
            ("brief", "Resource\\StandMoss.pic", (350, 155), [(111, "- 2 -"), (112, "06:30"), (113, "02:30")],
             "Mission 4"),
            ("survival_brief", "Resource\\StandFern.pic", (375, 135),
             [(111, "- 2 -"), (117, "- 12 -"), (115, "- 900 -"), (116, "- 3 -")], "Mission 2"),
            ("result", "Resource\\StandReed.pic", (-55, 190), [(118, "02:12"), (120, "02:30")], None)):
        p = Page(game)
        backdrop(p, "Resource\\gamebk.pic")
        p.window(450, 490)
        y = 45
        gap = 5 if name == "survival_brief" else 10
        for n, value in rows:
            tw, th = p.fonts[2].measure(p.string(n))
            p.text(p.string(n), (450 - tw) // 2, y, 2)
            y += th + gap
            vw, vh = p.fonts[1].measure(value)
            p.text(value, (450 - vw) // 2, y, 1)
            y += vh + 2 * gap
        if name == "result":
            p.text("Mission score: 1000", 100, 320, 1)
            p.text(p.string(123), 0, 0, 0, (0, 0, 0, 0))
            p.button("Resource\\button.pic", 135, 415, p.string(123))
        else:
            p.button("Resource\\button.pic", 135, 415, p.string(110))
        p.picture(avatar, *pos)
        p.picture("Resource\\header.pic", 20, -50)
        if title:
            tw = p.fonts[1].measure(title)[0]
            p.text(title, (450 - tw) // 2, -35, 1)
        else:
            p.text(p.string(122), 80, -35, 1)
        p.save(os.path.join(out, name + ".png"))


PAGES = [creator_tour, help_pages, briefing, high_scores, download, credits, win, splashes, mission_map, survival_map, level_page, creator, main_menu, play_menu, message_box, options, file_dialog, upload, profiles, rules]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    for page in PAGES:
        page(game, out)


if __name__ == "__main__":
    run_tool(main)

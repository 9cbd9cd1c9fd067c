#!/usr/bin/env python3
"""End-to-end runs of the campaign: missions started from their map and won through the real
game with the solver's moves, the map's states, animation and unlocking, the briefing and result
panels, and profiles kept across runs. Usage:

    campaign.py CASE GAME SOLVE

CASE is one of
    maps                 both mission maps for a new player and for one with progress (golden images)
    first                a new player: only mission 0 open, with the pointer; mission 0 won with its
                         tutorials, briefing and result panel; the map shows the win and opens 1-3
                         (golden images of a briefing and a result panel)
    first_deu            the same in German, chosen by the first start from a German locale
    progress             missions 1 and 2 open nothing, 3 opens 4-6; a second win of mission 1
                         shows its panel but adds nothing
    quit_midway          the game quits while the map animates a win; the next run keeps it
    two_games            two games on one game folder at once, each winning a different mission:
                         the profile file keeps both wins and both scores
    standard-N, survival-N
                         every mission of group N of the series won from its map (group 0 is
                         mission 0 alone); the last group ends in the win screen

Each case plays in a fresh game folder (the built data, linked) with its own settings folder."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "..", "data", "golden")
COUNTS = {"standard": 61, "survival": 28}
MAP_SLOT = {"standard": 9, "survival": 10}
WIN_PAGE = 15
# waitidle's bound for one move (frames)
MOVE_BOUND = 5000


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


# ---- The profile file ("profile.dat", a typed data file with the tag PLYPF) ----------------------

def write_profiles(path, profiles, current=0):
    """profiles: a list of dicts with name, standard and survival state lists, tips, classic, combo."""
    out = bytearray(b"GFX" + b"PLYPF")

    def integer(value):
        out.extend(struct.pack("<ii", 110, value))

    def string(text):
        data = text.encode("cp1252")
        out.extend(struct.pack("<ii", 115, len(data)) + data)

    def block(values):
        data = struct.pack(f"<{len(values)}i", *values)
        out.extend(struct.pack("<iii", 98, len(data), 98) + data)

    integer(len(profiles))
    for p in profiles:
        string(p["name"])
        block(p.get("standard", [0] * 61))
        block(p.get("survival", [0] * 28))
        integer(p.get("tips", 0))
        integer(p.get("classic", 0))
        integer(p.get("combo", 0))
    integer(current)
    with open(path, "wb") as f:
        f.write(out)


def read_profiles(path):
    data = open(path, "rb").read()
    check(data[:8] == b"GFX" + b"PLYPF", f"{path}: not a profile file")
    pos = 8

    def take(code):
        nonlocal pos
        kind, value = struct.unpack_from("<ii", data, pos)
        check(kind == code, f"{path}: field of kind {kind} where {code} was expected at {pos}")
        pos += 8
        if code == 110:
            return value
        if code == 115:
            text = data[pos:pos + value].decode("cp1252")
            pos += value
            return text
        pos += 4
        values = list(struct.unpack_from(f"<{value // 4}i", data, pos))
        pos += value
        return values

    profiles = []
    for _ in range(take(110)):
        profiles.append({"name": take(115), "standard": take(98), "survival": take(98), "tips": take(110),
                         "classic": take(110), "combo": take(110)})
    return profiles, take(110)


def player(standard=None, survival=None, classic=0, combo=0):
    return {"name": "Tester", "standard": standard or [0] * 61, "survival": survival or [0] * 28,
            "classic": classic, "combo": combo}


def states_before_group(series, group):
    """Every mission before the group completed, the group's own missions open."""
    states = [0] * COUNTS[series]
    if group == 0:
        return states
    first = 3 * group - 2
    for m in range(first):
        states[m] = 2
    for m in range(first, first + 3):
        states[m] = 1
    return states


def group_missions(group):
    return [0] if group == 0 else [3 * group - 2, 3 * group - 1, 3 * group]


# ---- Scripts --------------------------------------------------------------------------------------

class Script:
    """Script lines with a label for every dump, so that checks can name what they look at."""

    def __init__(self):
        self.lines = []
        self.labels = []

    def add(self, *lines):
        self.lines.extend(lines)

    def dump(self, label):
        self.lines.append("dump")
        self.labels.append(label)

    def text(self):
        return "\n".join(self.lines + ["quit"]) + "\n"


def solver_moves(game_dir, solve, series, mission):
    path = f"Campaign\\{'sp' if series == 'standard' else 'tm'}_{mission}.spz"
    command = [solve, "--data", game_dir] + (["--survival"] if series == "survival" else []) + [path]
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    lines = result.stdout.split("\n")
    check(result.returncode == 0 and lines[0].startswith("crossings"), f"the solver could not solve {path}")
    moves = []
    for line in lines[1:]:
        words = line.split()
        if not words:
            continue
        if words[0] == "board":
            moves.append(f"clickunit {words[1]} {words[2]}")
        elif words[0] == "land":
            moves.append(f"clickseat {words[1]}")
        else:
            moves.append(words[0])  # sail, walk, dismiss, spawn
    check(moves, f"the solver gave no moves for {path}")
    return moves


def has_comic(series, mission):
    return series == "standard" and mission >= 1 and (mission - 1) % 3 == 0


def tutorial_pages(series, mission):
    """The pages of the tutorial a mission starts with (its info file's script)."""
    if mission != 0:
        return 0
    return 4 if series == "standard" else 3


def click_through(script, pages):
    """Two clicks a page: the first shows the typing text whole, the second turns the page."""
    for _ in range(pages):
        script.add("click 512 300", "wait 3", "click 512 300", "wait 3")


def play_mission(script, game_dir, solve, series, mission, last=False, label="", shots=None):
    """Starts the mission from its map and wins it; the panels and pictures on the way are
    clicked through. last: the win finishes the series (no result panel, the win screen)."""
    shots = shots or {}
    tag = label or f"{series} {mission}"
    script.add(f"clickmission {mission}", "wait 60")
    script.dump(f"{tag}: started")
    if has_comic(series, mission):
        script.add("clickbutton comics but", "wait 60")
    pages = tutorial_pages(series, mission)
    if pages:
        script.dump(f"{tag}: tutorial")
        click_through(script, pages)
    # The briefing slides up (about 32 frames); its rows appear one after another.
    script.add("wait 40")
    script.dump(f"{tag}: briefing")
    if "briefing" in shots:
        script.add("wait 105", f"screenshot {shots['briefing']}")
    script.add("clickbutton sld but", "wait 3")
    first_sail = series == "standard" and mission == 0
    for move in solver_moves(game_dir, solve, series, mission):
        script.add(move, f"waitidle {MOVE_BOUND}")
        if first_sail and move == "sail":
            # The next click after the first crossing of the first mission brings its tutorial.
            first_sail = False
            script.add("click 512 200", "wait 3")
            script.dump(f"{tag}: first crossing tutorial")
            click_through(script, 3)
            script.dump(f"{tag}: first crossing tutorial done")
    script.dump(f"{tag}: won")
    script.add("wait 30", "click 512 300")
    if last:
        script.add("wait 70")
        script.dump(f"{tag}: win screen")
        return
    script.add("wait 160")
    script.dump(f"{tag}: result")
    if "result" in shots:
        script.add(f"screenshot {shots['result']}")
    script.add("clickbutton sld but", "wait 60")
    script.dump(f"{tag}: back on the map")
    script.add("wait 240")
    script.dump(f"{tag}: map at rest")


# ---- Running ---------------------------------------------------------------------------------------

class Run:
    def __init__(self, game, solve):
        self.game = game
        self.solve = solve
        self.data = os.path.dirname(os.path.abspath(game))
        self.work = tempfile.mkdtemp(prefix="tidewick-campaign-")
        self.folder = os.path.join(self.work, "game")
        os.makedirs(self.folder)
        skip = {"keys.dat", "ErrorLog.html", "tidewick", "launcher", "tools", "icons", "profile.dat",
                "profile.dat.tmp", "profile.dat.bad", "profile.dat.lock"}
        for name in os.listdir(self.data):
            if name in skip:
                continue
            link_tree(os.path.join(self.data, name), os.path.join(self.folder, name))
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                        XDG_DATA_HOME=os.path.join(self.work, "data"), SDL_VIDEODRIVER="dummy",
                        SDL_AUDIODRIVER="dummy")

    def draw_options(self):
        """Frames no screenshot needs are not drawn when the game offers it (the dumps check
        state, which updates every frame)."""
        result = subprocess.run([self.game, "--help"], capture_output=True, text=True, env=self.env)
        return ["--draw-every", "30"] if "--draw-every" in result.stdout else []

    def profile_path(self):
        return os.path.join(self.folder, "profile.dat")

    def start(self, script, name="script.txt"):
        """Starts the game on the script and returns the running process."""
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write(script.text())
        return subprocess.Popen([self.game, "--headless", "--data", self.folder, "--script", path] + self.draw_options(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=self.env)

    def finish(self, process, script):
        """Waits for a game started by start and returns its dumps by label."""
        out, err = process.communicate()
        if process.returncode != 0:
            raise Failure(f"the game failed (exit {process.returncode}): {err.strip()[-2000:]}")
        check(not os.path.exists(os.path.join(self.folder, "ErrorLog.html")), "an error log was written")
        dumps = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
        check(len(dumps) == len(script.labels), f"{len(dumps)} dumps for {len(script.labels)} dump commands")
        return dict(zip(script.labels, dumps))

    def play(self, script):
        return self.finish(self.start(script), script)

    def cleanup(self):
        shutil.rmtree(self.work, ignore_errors=True)


def link_tree(source, target):
    """Folders are made, files are linked, so that what the game writes stays in the copy."""
    if os.path.isdir(source):
        os.makedirs(target, exist_ok=True)
        for name in os.listdir(source):
            link_tree(os.path.join(source, name), os.path.join(target, name))
    else:
        os.symlink(source, target)


def start_on_map(script, series):
    script.add("wait 3", f"showpage {MAP_SLOT[series]}", "wait 3")


def looks(dump):
    check("map" in dump, f"no mission map is shown: pages {dump.get('pages')}")
    return dump["map"]["buttons"]


# ---- Golden images ---------------------------------------------------------------------------------

def compare_golden(shot, name):
    reference = os.path.join(GOLDEN, name + ".png")
    update = "1" if os.environ.get("TIDEWICK_UPDATE_GOLDEN") == "1" else ""
    result = subprocess.run([sys.executable, os.path.join(HERE, "compare_golden.py"), shot, reference, update],
                            capture_output=True, text=True)
    if result.stdout:
        print(result.stdout, end="")
    if result.returncode != 0:
        raise Failure(result.stderr.strip() or f"{name}: golden comparison failed")


# ---- Cases ----------------------------------------------------------------------------------------

def case_maps(run):
    write_profiles(run.profile_path(), [player(survival=[2, 2, 2, 2, 1, 1, 1] + [0] * 21)])
    script = Script()
    start_on_map(script, "standard")
    script.add("wait 30", f"screenshot {run.work}/standard.png")
    script.dump("standard")
    script.add("showpage 10", "wait 30", f"screenshot {run.work}/survival.png")
    script.dump("survival")
    dumps = run.play(script)
    check(looks(dumps["standard"]) == "O" + "L" * 60, dumps["standard"]["map"])
    check(dumps["standard"]["map"]["arrow"], "the start pointer shows for a new player")
    check(looks(dumps["survival"]) == "CCCCOOO" + "L" * 21, dumps["survival"]["map"])
    check(not dumps["survival"]["map"]["arrow"], "no start pointer once a mission is completed")
    compare_golden(f"{run.work}/standard.png", "campaign_map_standard")
    compare_golden(f"{run.work}/survival.png", "campaign_map_survival")


def case_first(run, language="eng"):
    write_profiles(run.profile_path(), [player()])
    script = Script()
    start_on_map(script, "standard")
    script.dump("new player")
    # A locked mission does not start.
    script.add("clickmission 2", "wait 60")
    script.dump("locked mission clicked")
    play_mission(script, run.folder, run.solve, "standard", 0,
                 shots={"briefing": f"{run.work}/briefing.png", "result": f"{run.work}/result.png"})
    dumps = run.play(script)

    new = dumps["new player"]
    check(looks(new) == "O" + "L" * 60 and new["map"]["arrow"] and new["map"]["states"] == [0] * 61, new["map"])
    check(dumps["locked mission clicked"]["mode"] == 1 and "map" in dumps["locked mission clicked"],
          "a locked mission must not start")
    started = dumps["standard 0: tutorial"]
    check(started["settings"]["Language"] == language + ".lang", started["settings"])
    check(started["mode"] == 2 and started["game"]["tutorial"] and started["game"]["tutorialPage"] == 0, started["game"])
    check(started["modal"] is None, "the briefing waits for the tutorial")
    briefing = dumps["standard 0: briefing"]
    check(briefing["modal"] == "sld" and briefing["game"]["briefing"] and not briefing["game"]["tutorial"],
          "the briefing follows the tutorial")
    swap = dumps["standard 0: first crossing tutorial"]
    check(swap["game"]["tutorial"] and swap["game"]["tutorialPage"] == 0,
          f"the first crossing's tutorial opens on its first page: {swap['game']}")
    check(not dumps["standard 0: first crossing tutorial done"]["game"]["tutorial"], "three pages, two clicks each")
    check(dumps["standard 0: won"]["level"]["won"], "mission 0 is won")
    result = dumps["standard 0: result"]
    check(result["modal"] == "sld" and result["mode"] == 2, "the result panel shows after the win")
    back = dumps["standard 0: back on the map"]
    check(back["mode"] == 1 and back["map"]["series"] == 0, back)
    check(back["map"]["anim"] != 0, "the map shows the win with its animation")
    check(back["map"]["states"][:5] == [2, 1, 1, 1, 0], "the profile holds the win and the unlock at once")
    rest = dumps["standard 0: map at rest"]
    check(rest["map"]["anim"] == 0 and looks(rest) == "COOO" + "L" * 57 and not rest["map"]["arrow"], rest["map"])
    profiles, current = read_profiles(run.profile_path())
    check(profiles[0]["standard"][:5] == [2, 1, 1, 1, 0] and current == 0, profiles[0]["standard"][:8])
    check(profiles[0]["classic"] == 0, "mission 0 was never open (state 0): its first win scores nothing")
    suffix = "" if language == "eng" else "_" + language
    compare_golden(f"{run.work}/briefing.png", "campaign_briefing" + suffix)
    compare_golden(f"{run.work}/result.png", "campaign_result" + suffix)


def case_progress(run):
    write_profiles(run.profile_path(), [player(standard=states_before_group("standard", 1))])
    script = Script()
    start_on_map(script, "standard")
    for mission in (1, 2, 3):
        play_mission(script, run.folder, run.solve, "standard", mission)
    # The same mission again.
    play_mission(script, run.folder, run.solve, "standard", 1, label="again")
    dumps = run.play(script)
    after = {m: dumps[f"standard {m}: map at rest"]["map"] for m in (1, 2, 3)}
    check(after[1]["states"][:8] == [2, 2, 1, 1, 0, 0, 0, 0] and after[1]["buttons"][:5] == "CCOOL", after[1])
    check(after[2]["states"][:8] == [2, 2, 2, 1, 0, 0, 0, 0], "mission 2 opens nothing")
    check(after[3]["states"][:8] == [2, 2, 2, 2, 1, 1, 1, 0] and after[3]["buttons"][:8] == "CCCCOOOL", after[3])
    for m in (1, 2, 3):
        check(dumps[f"standard {m}: result"]["modal"] == "sld", f"mission {m} shows its result panel")
    again = dumps["again: map at rest"]["map"]
    check(again["states"] == after[3]["states"], "a second win changes no state")
    check(dumps["again: result"]["modal"] == "sld", "a second win still shows the panel")
    totals = {m: after[m]["total"] for m in (1, 2, 3)}
    check(0 < totals[1] < totals[2] < totals[3] <= 3 * 350, f"each first win of an open mission scores: {totals}")
    check(again["total"] == totals[3], "a second win adds nothing to the total")
    profiles, _ = read_profiles(run.profile_path())
    check(profiles[0]["classic"] == totals[3], "the profile file holds the total")


def case_quit_midway(run):
    write_profiles(run.profile_path(), [player()])
    script = Script()
    start_on_map(script, "standard")
    play_mission(script, run.folder, run.solve, "standard", 0)
    # Cut the run short at "back on the map": everything after it goes.
    cut = script.lines.index("wait 240", len(script.lines) - 3)
    script.lines = script.lines[:cut]
    script.labels = script.labels[:-1]
    dumps = run.play(script)
    midway = dumps["standard 0: back on the map"]["map"]
    check(midway["anim"] != 0 and midway["buttons"][1:4] == "LLL", f"the unlock was not shown yet: {midway}")
    second = Script()
    start_on_map(second, "standard")
    second.dump("next run")
    dumps = run.play(second)
    shown = dumps["next run"]["map"]
    check(shown["states"][:5] == [2, 1, 1, 1, 0] and shown["buttons"][:5] == "COOOL" and shown["anim"] == 0, shown)


def case_two_games(run):
    """Two games on one folder, both started before either wins: each wins a different mission
    of the same player, and the file keeps both wins and both scores (each game's map shows its
    own gain and what the other had saved by then)."""
    write_profiles(run.profile_path(), [player(standard=states_before_group("standard", 1))])
    scripts, games = {}, {}
    for mission in (2, 3):
        script = Script()
        # Both games have read the profiles before either plays.
        script.add("waitms 3000")
        start_on_map(script, "standard")
        play_mission(script, run.folder, run.solve, "standard", mission)
        scripts[mission] = script
        games[mission] = run.start(script, f"script{mission}.txt")
    dumps = {mission: run.finish(games[mission], scripts[mission]) for mission in (2, 3)}
    gained = {m: dumps[m][f"standard {m}: map at rest"]["map"]["total"] for m in (2, 3)}
    check(all(points > 0 for points in gained.values()), f"each first win scores: {gained}")
    profiles, _ = read_profiles(run.profile_path())
    check(len(profiles) == 1, f"one player: {profiles}")
    # Mission 1 is still open in both games, so neither win opens the next group.
    check(profiles[0]["standard"][:8] == [2, 1, 2, 2, 0, 0, 0, 0], f"both wins are kept: {profiles[0]['standard']}")
    # The game that saved last shows the total of both wins, as the file holds it.
    check(profiles[0]["classic"] == max(gained.values()) > min(gained.values()),
          f"both scores are kept: {profiles[0]['classic']}, {gained}")


def case_group(run, series, group):
    count = COUNTS[series]
    last_group = (count - 1) // 3
    check(0 <= group <= last_group, f"{series} has groups 0 to {last_group}")
    states = states_before_group(series, group)
    write_profiles(run.profile_path(), [player(**{series: states})])
    script = Script()
    start_on_map(script, series)
    missions = group_missions(group)
    for k, mission in enumerate(missions):
        play_mission(script, run.folder, run.solve, series, mission, last=group == last_group and k == 2)
    dumps = run.play(script)
    for k, mission in enumerate(missions):
        won = dumps[f"{series} {mission}: won"]
        check(won["level"]["won"] and won["game"]["mode"] == (0 if series == "standard" else 1), won["game"])
        if group == last_group and k == 2:
            final = dumps[f"{series} {mission}: win screen"]
            check(final["transition"]["target"] == WIN_PAGE and final["transition"]["action"] == 2,
                  f"the last group ends in the win screen: {final['transition']}")
            check(final["mode"] == 1, "the game is left for the win screen")
            continue
        rest = dumps[f"{series} {mission}: map at rest"]["map"]
        check(rest["states"][mission] == 2 and rest["buttons"][mission] == "C", f"mission {mission}: {rest}")
    profiles, _ = read_profiles(run.profile_path())
    final_states = profiles[0][series]
    check(all(final_states[m] == 2 for m in missions), final_states)
    if group < last_group:
        nxt = 1 if group == 0 else missions[-1] + 1
        check(final_states[nxt:nxt + 3] == [1, 1, 1], f"the next group opens: {final_states}")
        check(all(v == 0 for v in final_states[nxt + 3:]), "nothing beyond the next group opens")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    case, game, solve = sys.argv[1:]
    run = Run(game, solve)
    try:
        if case == "maps":
            case_maps(run)
        elif case == "first":
            case_first(run)
        elif case == "first_deu":
            # The first start in a German locale chooses German; the mission and its tutorials
            # play in it.
            for name in ("LC_ALL", "LC_MESSAGES"):
                run.env.pop(name, None)
            run.env["LANG"] = "de_DE.UTF-8"
            case_first(run, "deu")
        elif case == "progress":
            case_progress(run)
        elif case == "quit_midway":
            case_quit_midway(run)
        elif case == "two_games":
            case_two_games(run)
        elif "-" in case and case.split("-")[0] in COUNTS:
            series, group = case.split("-")
            case_group(run, series, int(group))
        else:
            sys.exit(f"unknown case {case}")
    except Failure as failure:
        print(f"FAIL: {case}: {failure}", file=sys.stderr)
        sys.exit(1)
    finally:
        run.cleanup()
    print(f"ok: {case}")


if __name__ == "__main__":
    main()

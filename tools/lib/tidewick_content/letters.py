"""The game's hundred letters above ASCII, read from the one place that lists them: the game's
code page module (src/platform/CodePage.h), so the fonts and the text fields never disagree."""

import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src", "platform", "CodePage.h")


def game_letters(header=HEADER):
    with open(header, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r'kGameLettersUtf8\s*=\s*"([^"]*)"', text)
    if not match:
        raise ValueError(f"{header}: kGameLettersUtf8 not found")
    return match.group(1)

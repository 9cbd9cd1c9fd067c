"""Full pictures: backgrounds, the level page frame, maps, help pictures, characters."""

KINDS = {}

"""Errors of the content generators: a wrong source names its file and line, a missing tool
names the Debian package that brings it."""

import importlib
import os
import sys


class SourceError(Exception):
    """A source file is wrong at a line (line 0: the file as a whole)."""

    def __init__(self, path, line, message):
        super().__init__(message)
        self.path = path
        self.line = line
        self.message = message

    def __str__(self):
        where = f"{self.path}:{self.line}" if self.line else self.path
        return f"{where}: error: {self.message}"


class ToolMissing(Exception):
    """A module, program or file that a generator needs is not installed."""

    def __init__(self, what, package):
        super().__init__(what)
        self.what = what
        self.package = package

    def __str__(self):
        return f"error: {self.what} is missing; install the Debian package {self.package}"


# Python modules the generators use, with the Debian package that provides each.
MODULE_PACKAGES = {
    "cairo": "python3-cairo",
    "numpy": "python3-numpy",
    "freetype": "python3-freetype",
}


def require(module):
    """Imports a module, or raises ToolMissing naming its Debian package."""
    try:
        return importlib.import_module(module)
    except ImportError:
        raise ToolMissing(f"the Python module '{module}'", MODULE_PACKAGES.get(module, module)) from None


def require_file(path, package):
    """Returns path when it exists, else raises ToolMissing naming the package."""
    if not os.path.exists(path):
        raise ToolMissing(path, package)
    return path


def run_tool(main):
    """Runs a generator's main function; errors become one clear line and exit code 1."""
    try:
        main()
    except (SourceError, ToolMissing) as error:
        print(str(error), file=sys.stderr)
        sys.exit(1)

#!/usr/bin/env python3
"""Builds orvikConstructor.ico, the program icon of the Windows build, from orvikConstructor.svg
with the runner's icon builder (16, 32 and 48 pixels, each in 256 colours and in 32-bit colour
with transparency). Run it after changing the SVG; the .ico is committed."""

import importlib.util
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
BUILDER = HERE.parent.parent / "runner" / "resources" / "make-icon.py"

module_spec = importlib.util.spec_from_file_location("make_icon", BUILDER)
builder = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(builder)
builder.SVG = HERE / "orvikConstructor.svg"
builder.ICO = HERE / "orvikConstructor.ico"
builder.main()

"""Shared helpers of the content generators: source errors, required modules, PNG files,
the string table and bitmap font formats."""

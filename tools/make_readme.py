#!/usr/bin/env python3
"""Writes the package's read-me from its text in docs/ with the lists of the
directory and their states taken from the catalogue, so that the read-me a
user gets names the states the table was made from.

    python3 tools/make_readme.py TEMPLATE OUT [--catalogue FILE]

The template is UTF-8 with a byte order mark and Windows line ends; the line
@SEZNAMY@ stands for the lists, one item a list ("- Česká pošta, s.p.:
seznam obcí a jejich částí s PSČ (stav září 2025).").
"""

import argparse
import sys

from directory.catalogue import CATALOGUE, CatalogueError, read_catalogue, readme_sources_cs

MARKER = "@SEZNAMY@"


def readme(template, catalogue):
    """The read-me's text from the template's text."""
    if template.count(MARKER) != 1:
        raise ValueError("the read-me's text must hold %s once" % MARKER)
    lists = readme_sources_cs(catalogue).replace("\n", "\r\n")
    return template.replace(MARKER + "\r\n", lists)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("template")
    parser.add_argument("out")
    parser.add_argument("--catalogue", default=CATALOGUE)
    args = parser.parse_args(argv)
    try:
        catalogue = read_catalogue(args.catalogue)
        with open(args.template, encoding="utf-8-sig", newline="") as handle:
            text = readme(handle.read(), catalogue)
    except (OSError, ValueError, CatalogueError) as error:
        print("make_readme: %s" % error, file=sys.stderr)
        return 1
    with open(args.out, "w", encoding="utf-8-sig", newline="") as handle:
        handle.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())

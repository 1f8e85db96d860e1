#!/usr/bin/env python3
"""Builds the postal directory table from the official lists.

Reads the lists that tools/directory/catalogue.toml names, makes the
table's rows by the rules of tools/directory/ and writes
directory/PostalEntries.inc and directory/REPORT.md.  The same lists give
the same bytes on every run; tools/README.md says how to refresh them.

    python3 tools/make_directory.py [--sources DIR] [--out DIR] [--previous FILE]
                                    [--catalogue FILE]
"""

import argparse
import os
import sys

from directory.catalogue import CATALOGUE, CatalogueError, read_catalogue, with_readme_table
from directory.pipeline import REPOSITORY, TableError, build, previous_table, write_entries
from directory.readers import ListError
from directory.report import write_report


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", default=os.path.join(REPOSITORY, "..", "shared", "sources"),
                        help="folder of the official lists (default: ../shared/sources)")
    parser.add_argument("--out", default=os.path.join(REPOSITORY, "directory"),
                        help="folder for PostalEntries.inc and REPORT.md (default: directory/)")
    parser.add_argument("--previous", default=None,
                        help="the table this one replaces (default: the committed one that "
                             "tools/directory/catalogue.toml names)")
    parser.add_argument("--catalogue", default=CATALOGUE,
                        help="the catalogue of lists (default: tools/directory/catalogue.toml)")
    args = parser.parse_args(argv)
    try:
        catalogue = read_catalogue(args.catalogue)
        made = build(args.sources, catalogue)
        previous = previous_table(args.previous, catalogue)
    except (CatalogueError, ListError, TableError, OSError, ValueError) as error:
        print("make_directory: %s" % error, file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    write_entries(made.rows, os.path.join(args.out, "PostalEntries.inc"))
    write_report(made, previous, os.path.join(args.out, "REPORT.md"))
    if os.path.abspath(args.out) == os.path.abspath(os.path.join(REPOSITORY, "directory")):
        # The README names the lists and their states as the catalogue does.
        readme = os.path.join(REPOSITORY, "README.md")
        with open(readme, encoding="utf-8") as handle:
            text = with_readme_table(handle.read(), catalogue)
        with open(readme, "w", encoding="utf-8", newline="\n") as handle:
            handle.write(text)
    print("make_directory: %d entries" % len(made.rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())

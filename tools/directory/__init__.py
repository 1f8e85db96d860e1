"""The directory tool: the official postal lists in, the postal table out.

The data goes one way through these stages, each reading what the one
before made and changing none of it:

1. read: the catalogue names the lists (catalogue), one reader a list turns
   its rows into records in the tool's own words (readers);
2. places: each country's lists give places with the codes and parts that
   the lists name (czech; slovak with slovak_names and slovak_index; cities);
3. settle: every decision about a place's codes is made once, and the
   places are frozen (settle);
4. rows: texts and their shortening make one row per place and code, and
   change no place (texts, shortening);
5. the table: the record rules, the collation, the file (table, record,
   order);
6. checks: one register of the checks of the table as a person reads it
   (checks);
7. report: figures computed in modules of their own (figures, coverage,
   crosscheck, changes, use), and the report that only writes them (report).
"""

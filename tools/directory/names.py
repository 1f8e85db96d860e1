"""Names as the lists write them, brought to one form: blanks, hyphens,
codes, districts, and the fold under which two spellings count as one."""

import re
from functools import lru_cache


def clean(text):
    """Single blanks, none at either end."""
    return re.sub(r"\s+", " ", text).strip()


def normal_name(name):
    """A place name in the table's form: single blanks, no blank beside a
    hyphen, a blank after an ordinal's point ("Brusné 1. díl")."""
    fixed = clean(name)
    fixed = re.sub(r" ?- ?", "-", fixed) if " - " in fixed or " -" in fixed or "- " in fixed \
        else fixed
    fixed = re.sub(r"([0-9])\.(?=[^\W\d_])", r"\1. ", fixed)
    return fixed


BLANKS = re.compile(r"\s+")


@lru_cache(maxsize=None)
def fold_name(text):
    """Names that differ only in case, blanks or hyphens fold alike."""
    return BLANKS.sub(" ", text.casefold().replace("-", " ")).strip()


def five_digits(raw):
    """'985 13' or '98513' as '98513'; None for anything else."""
    text = raw.strip()
    if re.fullmatch(r"[0-9]{3} [0-9]{2}", text):
        return text.replace(" ", "")
    if re.fullmatch(r"[0-9]{5}", text):
        return text
    return None


def plausible_name(name):
    """False for values that are spreadsheet errors or not names at all."""
    return bool(name) and name[0].isalpha() and name[0].isupper() and "#" not in name \
        and "!" not in name


def sk_district(okres):
    """District label used in qualifiers: the district's town."""
    okres = clean(okres)
    okres = okres.replace("n.Váhom", "nad Váhom")
    if re.fullmatch(r"Bratislava [IV]+", okres):
        return "Bratislava"
    if re.fullmatch(r"Košice [IV]+", okres):
        return "Košice"
    return okres.replace(" - ", "-")


def cz_district(okres, municipality):
    """District label: its town; a city's own parts are qualified by the city."""
    if okres == "Hlavní město Praha":
        return "Praha"
    if okres.endswith("-město") and okres[:-len("-město")] == municipality:
        return municipality
    return okres


def numbered_office(name):
    """A numbered post office's name ("Zvolen 1") in the table's form; None
    for a name that is none."""
    match = re.fullmatch(r"(.*[^0-9 ]) ([0-9]{1,3})", clean(name))
    if not match or not plausible_name(match.group(1)[:1].upper()):
        return None
    town = re.sub(r" ?- ?", "-", match.group(1)) if " - " in match.group(1) else match.group(1)
    return town[0].upper() + town[1:] + " " + match.group(2)


def without_remark(municipality):
    """A military district's name without its remark."""
    return re.sub(r" \(vojenský obvod\)$", "", municipality)

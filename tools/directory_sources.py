"""Reading the official lists into places with their codes.

A place is one thing a user may look for: a municipality, a part of one, a
quarter of a city or a numbered post office.  Each place collects its codes
together with the lists and rows they come from, so that the report can say
how much of every list reaches the table.

Each list has one reader here (named beside its file in directory_lists.py)
and one step that turns its rows into places; every rule those steps apply
is a function of its own.  Where does a town's code come from?  Senica, for
one: the municipality list sends it to the street list, which no longer has
it, so codes_of_town_gone_from_street_list takes GeoNames' code, and the
report names the case under "Where the lists disagree".
"""

import csv
import os
import re
import types

# The lists, by what they are; tools/directory_lists.py names the file and
# the state of each, and its reader.
CZ_LIST = "cz-post-obce-psc"
SK_MUNICIPALITIES = "sk-post-obce"
SK_SEVERAL_CODES = "sk-post-obce-viac-psc"
SK_PARTS = "sk-obce-casti"
SK_STREETS = "sk-post-ulice"
GEONAMES_CZ = "geonames-CZ"
GEONAMES_SK = "geonames-SK"
QUARTER_TABLE = "quarter table (reviewed, in the tool)"
EARLIER_GEONAMES = "geonames-SK of 2021 (reviewed table, in the tool)"

OFFICIAL_LISTS = [CZ_LIST, SK_MUNICIPALITIES, SK_SEVERAL_CODES, SK_PARTS, SK_STREETS]

# Corrections of names that a list carries cut short or with a remark in the
# name itself; each is listed in the report.
SK_NAME_CORRECTIONS = {
    "Ješkova Ves n/Nitri": "Ješkova Ves nad Nitricou",
    "osada Kerepec (Krpec)": "Kerepec",
    "Polkanová (č.d.1,2,3)": "Polkanová",
    "Polkanová (ostatné čísla)": "Polkanová",
    "Geča č. 107-110": "Geča",
    "Záhorčie (MBD)": "Záhorčie",
    "Miestna časť Vrbovce nad Rimavou": "Vrbovce nad Rimavou",
}

# Quarters of Bratislava that neither the postal lists nor GeoNames tie to a
# code.  Each lists the codes of the quarter; the tool keeps only codes that
# the street list gives for Bratislava, so every code stays traceable.
BRATISLAVA_QUARTER_CODES = {
    "Staré Mesto": ["81101", "81102", "81103", "81104", "81105", "81106", "81107", "81108", "81109"],
    "Petržalka": ["85101", "85102", "85103", "85104", "85105", "85106", "85107"],
    "Ružinov": ["82101", "82102", "82103", "82104", "82105", "82108", "82109"],
    "Nové Mesto": ["83101", "83102", "83103", "83104"],
    "Rača": ["83106", "83151", "83152", "83153", "83154"],
    "Karlova Ves": ["84104", "84105"],
    "Dúbravka": ["84101", "84102"],
    "Devínska Nová Ves": ["84107", "84108"],
}

# Official parts of Slovak towns whose codes go by street or that have
# several codes, which GeoNames of 2021 named with a code and the rebuilt dump
# of 2024 no longer names.  A code is taken only where the newest lists still
# give the town that code, and only where no postal list, no street of the
# part's name and not the current GeoNames gives the part a code.
EARLIER_GEONAMES_PARTS = {
    ("Banská Bystrica", "Iliaš"): ["97405"],
    ("Banská Bystrica", "Jakub"): ["97401"],
    ("Banská Bystrica", "Kostiviarska"): ["97401"],
    ("Banská Bystrica", "Kremnička"): ["97405"],
    ("Banská Bystrica", "Kráľová"): ["97405"],
    ("Banská Bystrica", "Majer"): ["97401"],
    ("Banská Bystrica", "Podlavice"): ["97401"],
    ("Banská Bystrica", "Radvaň"): ["97405"],
    ("Banská Bystrica", "Rakytovce"): ["97405"],
    ("Banská Bystrica", "Rudlová"): ["97411"],
    ("Banská Bystrica", "Senica"): ["97401"],
    ("Banská Bystrica", "Skubín"): ["97401"],
    ("Banská Bystrica", "Sásová"): ["97411"],
    ("Banská Bystrica", "Uľanka"): ["97401"],
    ("Banská Bystrica", "Šalková"): ["97401"],
    ("Banská Štiavnica", "Banky"): ["96901"],
    ("Banská Štiavnica", "Sitnianska"): ["96901"],
    ("Banská Štiavnica", "Štefultov"): ["96901"],
    ("Bardejov", "Bardejovská Nová Ves"): ["08501"],
    ("Bardejov", "Dlhá Lúka"): ["08501"],
    ("Bojnice", "Bojnice-kúpele"): ["97201"],
    ("Bojnice", "Dubnica"): ["97201"],
    ("Boťany", "Kolónia"): ["07642"],
    ("Brezno", "Bujakovo"): ["97701"],
    ("Brezno", "Mazorníkovo"): ["97703"],
    ("Brezno", "Predné Halny"): ["97701"],
    ("Brezno", "Zadné Halny"): ["97701"],
    ("Budkovce", "Dolný Les"): ["07213"],
    ("Bánovce nad Bebravou", "Dolné Ozorovce"): ["95701"],
    ("Bánovce nad Bebravou", "Horné Ozorovce"): ["95703"],
    ("Bánovce nad Bebravou", "Malé Chlievany"): ["95701"],
    ("Bánovce nad Ondavou", "Piesky"): ["07204"],
    ("Cinobaňa", "Hrnčiarky"): ["98522"],
    ("Cinobaňa", "Katarínska Huta"): ["98522"],
    ("Cinobaňa", "Maša"): ["98522"],
    ("Cinobaňa", "Turíčky"): ["98522"],
    ("Cinobaňa", "Žihľava"): ["98545"],
    ("Dolná Súča", "Polníky"): ["91332"],
    ("Dolná Súča", "Repákovci"): ["91333"],
    ("Dolný Lieskov", "Tŕstie"): ["01822"],
    ("Dunajská Streda", "Malé Blahovo"): ["92901"],
    ("Dunajská Streda", "Mliečany"): ["92901"],
    ("Galanta", "Javorinka"): ["92501"],
    ("Galanta", "Nebojsa"): ["92401"],
    ("Gbely", "Cunín"): ["90848"],
    ("Handlová", "Morovno"): ["97231"],
    ("Hlohovec", "Šulekovo"): ["92003"],
    ("Hnúšťa", "Brádno"): ["98267"],
    ("Hnúšťa", "Likier"): ["98101"],
    ("Hnúšťa", "Polom"): ["98101"],
    ("Hodruša-Hámre", "Banská Hodruša"): ["96663"],
    ("Hodruša-Hámre", "Dolné Hámre"): ["96661"],
    ("Hodruša-Hámre", "Kopanice"): ["96661"],
    ("Horná Potôň", "Benkova Potôň"): ["93036"],
    ("Horná Potôň", "Čečínska Potôň"): ["93036"],
    ("Horné Hámre", "Kostivrch"): ["96801"],
    ("Hrnčiarska Ves", "Maštinec"): ["98701"],
    ("Hrnčiarska Ves", "Pondelok"): ["98013"],
    ("Hrnčiarska Ves", "Veľká Suchá"): ["98013"],
    ("Hrušovo", "Ostrany"): ["98026"],
    ("Hrušovo", "Striežovce"): ["98025"],
    ("Hurbanovo", "Bohatá"): ["94703"],
    ("Hurbanovo", "Holanovo"): ["94701"],
    ("Hurbanovo", "Konkoľ"): ["94701"],
    ("Hurbanovo", "Nová Trstená"): ["94703"],
    ("Hurbanovo", "Vék"): ["94701"],
    ("Hurbanovo", "Zelený Háj"): ["94701"],
    ("Klokočov", "Hlavice"): ["02322"],
    ("Klokočov", "Hrubý Buk"): ["02352"],
    ("Klokočov", "Javorová"): ["02322"],
    ("Klokočov", "Kornica"): ["02322"],
    ("Klokočov", "Riečky"): ["02322"],
    ("Klokočov", "Rybárie"): ["02322"],
    ("Klokočov", "Vrchpredmier"): ["02322"],
    ("Komárno", "Hadovce"): ["94501"],
    ("Komárno", "Kava"): ["94501"],
    ("Komárno", "Lándor"): ["94501"],
    ("Komárno", "Malá Iža"): ["94501"],
    ("Komárno", "Nová Osada"): ["94501"],
    ("Komárno", "Nová Stráž"): ["94504"],
    ("Komárno", "Pavel"): ["94504"],
    ("Komárno", "Veľký Harčáš"): ["94501"],
    ("Komárno", "Čerhát"): ["94504"],
    ("Komárno", "Ďulov Dvor"): ["94501"],
    ("Koprivnica", "Dubie"): ["08645"],
    ("Kráľová pri Senci", "Bodov"): ["90301"],
    ("Kysucké Nové Mesto", "Budatínska Lehota"): ["02336"],
    ("Kysucké Nové Mesto", "Dubie"): ["02401"],
    ("Kysucké Nové Mesto", "Oškerda"): ["02332"],
    ("Kútniky", "Heďbeneéte"): ["92901"],
    ("Kútniky", "Kolónia"): ["92901", "93035"],
    ("Kútniky", "Töböréte"): ["92901"],
    ("Lehnice", "Malý Lég"): ["93037"],
    ("Lehnice", "Masníkovo"): ["93036"],
    ("Lehnice", "Sása"): ["93037"],
    ("Lehnice", "Veľký Lég"): ["93037"],
    ("Levice", "Géňa"): ["93401"],
    ("Levice", "Horša"): ["93401"],
    ("Levice", "Kalinčiakovo"): ["93401"],
    ("Levice", "Krížny Vrch"): ["93401"],
    ("Levice", "Ladislavov Dvor"): ["93401"],
    ("Levice", "Malý Kiar"): ["93401"],
    ("Levice", "Nixbrod"): ["93401"],
    ("Levice", "Čankov"): ["93401"],
    ("Lipníky", "Podhrabina"): ["08215"],
    ("Lipníky", "Taľka"): ["08212"],
    ("Liptovský Mikuláš", "Andice"): ["03101"],
    ("Liptovský Mikuláš", "Benice"): ["03101"],
    ("Liptovský Mikuláš", "Bodice"): ["03101"],
    ("Liptovský Mikuláš", "Demänová"): ["03101"],
    ("Liptovský Mikuláš", "Iľanovo"): ["03101"],
    ("Liptovský Mikuláš", "Liptovská Ondrašová"): ["03105"],
    ("Liptovský Mikuláš", "Okoličné"): ["03104"],
    ("Liptovský Mikuláš", "Palúdzka"): ["03101"],
    ("Liptovský Mikuláš", "Ploštín"): ["03101"],
    ("Liptovský Mikuláš", "Stošice"): ["03104"],
    ("Liptovský Mikuláš", "Vitálišovce"): ["03104"],
    ("Lučenec", "Malá Ves"): ["98401"],
    ("Lučenec", "Opatová"): ["98401"],
    ("Martin", "Jahodníky"): ["03601"],
    ("Martin", "Košúty"): ["03601"],
    ("Martin", "Podháj"): ["03601"],
    ("Martin", "Priekopa"): ["03861"],
    ("Martin", "Tomčany"): ["03601"],
    ("Martin", "Záturčie"): ["03601"],
    ("Myjava", "Turá Lúka"): ["90703"],
    ("Málaš", "Arma"): ["93541"],
    ("Nacina Ves", "Vybúchanec"): ["07101"],
    ("Nitra", "Chrenová"): ["94901"],
    ("Nitra", "Dolné Krškany"): ["94905"],
    ("Nitra", "Dražovce"): ["94901"],
    ("Nitra", "Horné Krškany"): ["94905"],
    ("Nitra", "Janíkovce"): ["94907"],
    ("Nitra", "Klokočina"): ["94911"],
    ("Nitra", "Kynek"): ["94901"],
    ("Nitra", "Mlynárce"): ["94901"],
    ("Nitra", "Párovské Háje"): ["94901"],
    ("Nitra", "Zobor"): ["94901"],
    ("Nitra", "Čermáň"): ["94901"],
    ("Novoť", "Novotský Duľov"): ["02963"],
    ("Nová Dedina", "Gondovo"): ["93525"],
    ("Nová Dedina", "Kamenec"): ["93401"],
    ("Nová Dedina", "Opatová"): ["93525"],
    ("Nová Dedina", "Tekovská Nová Ves"): ["93525"],
    ("Nový Život", "Eliášovce"): ["93038"],
    ("Nový Život", "Tonkovce"): ["93038"],
    ("Nový Život", "Vojtechovce"): ["93038"],
    ("Námestovo", "Slanická Osada"): ["02901"],
    ("Okoč", "Opatovský Sokolec"): ["93028"],
    ("Orechová Potôň", "Dolná Potôň"): ["93002"],
    ("Partizánske", "Malé Bielice"): ["95804"],
    ("Partizánske", "Návojovce"): ["95804"],
    ("Partizánske", "Veľké Bielice"): ["95804"],
    ("Petrovany", "Močarmany"): ["08253"],
    ("Petrovany", "Vysielač"): ["08001"],
    ("Pezinok", "Myslenice"): ["90203"],
    ("Plavé Vozokany", "Medvecké"): ["93541"],
    ("Podbrezová", "Chvatimech"): ["97681"],
    ("Podbrezová", "Lopej"): ["97698"],
    ("Podbrezová", "Vajsková"): ["97698"],
    ("Poprad", "Kvetnica"): ["05801"],
    ("Poprad", "Matejovce"): ["05951"],
    ("Poprad", "Spišská Sobota"): ["05801"],
    ("Poprad", "Stráže pod Tatrami"): ["05801"],
    ("Poprad", "Veľká"): ["05801"],
    ("Považská Bystrica", "Dolný Moštenec"): ["01701"],
    ("Považská Bystrica", "Horný Moštenec"): ["01701"],
    ("Považská Bystrica", "Milochov"): ["01706"],
    ("Považská Bystrica", "Orlové"): ["01701"],
    ("Považská Bystrica", "Podmanín"): ["01701"],
    ("Považská Bystrica", "Podvažie"): ["01704"],
    ("Považská Bystrica", "Považská Teplá"): ["01705"],
    ("Považská Bystrica", "Považské Podhradie"): ["01704"],
    ("Považská Bystrica", "Praznov"): ["01701"],
    ("Považská Bystrica", "Vrtižer"): ["01705"],
    ("Považská Bystrica", "Zemiansky Kvašov"): ["01707"],
    ("Považská Bystrica", "Šebešťanová"): ["01704"],
    ("Prešov", "Cemjata"): ["08001"],
    ("Prešov", "Nižná Šebastová"): ["08006"],
    ("Prešov", "Solivar"): ["08005"],
    ("Prešov", "Vydumanec"): ["08001"],
    ("Prešov", "Šalgovík"): ["08001"],
    ("Ružomberok", "Biely Potok"): ["03403"],
    ("Ružomberok", "Hrboltová"): ["03401"],
    ("Ružomberok", "Rybárpole"): ["03401"],
    ("Ružomberok", "Vlkolínec"): ["03403"],
    ("Ružomberok", "Černová"): ["03406"],
    ("Sliač", "Hájniky"): ["96231"],
    ("Sliač", "Rybáre"): ["96231"],
    ("Sliač", "Sampor"): ["96231"],
    ("Sliač", "Sliač-kúpele"): ["96231"],
    ("Spišská Nová Ves", "Novoveská Huta"): ["05331"],
    ("Topoľčany", "Malé Bedzany"): ["95501"],
    ("Topoľčany", "Veľké Bedzany"): ["95501"],
    ("Trenčín", "Biskupice"): ["91101"],
    ("Trenčín", "Istebník"): ["91105"],
    ("Trenčín", "Kubrica"): ["91101"],
    ("Trenčín", "Kubrá"): ["91101"],
    ("Trenčín", "Opatová"): ["91101"],
    ("Trenčín", "Orechové"): ["91105"],
    ("Trenčín", "Zlatovce"): ["91105"],
    ("Trenčín", "Záblatie"): ["91106"],
    ("Trnava", "Modranka"): ["91705"],
    ("Uhrovec", "Látkovce"): ["95701"],
    ("Valaská", "Piesok"): ["97681"],
    ("Veľké Teriakovce", "Krásna"): ["98051"],
    ("Veľké Teriakovce", "Malé Teriakovce"): ["98051"],
    ("Veľké Teriakovce", "Vrbovce nad Rimavou"): ["98052"],
    ("Vranov nad Topľou", "Vranov"): ["09301"],
    ("Vranov nad Topľou", "Čemerné"): ["09303"],
    ("Vysoké Tatry", "Horný Smokovec"): ["06201"],
    ("Vysoké Tatry", "Kežmarské Žľaby"): ["05960"],
    ("Vysoké Tatry", "Nový Smokovec"): ["06201"],
    ("Vysoké Tatry", "Podbanské"): ["03242"],
    ("Vysoké Tatry", "Tatranská Kotlina"): ["05954"],
    ("Vysoké Tatry", "Štrbské Pleso"): ["05985"],
    ("Vígľaš", "Pstruša"): ["96212"],
    ("Zemné", "Gúg"): ["94123"],
    ("Zlaté Moravce", "Chyzerovce"): ["95301"],
    ("Zlaté Moravce", "Prílepy"): ["95305"],
    ("Zvolen", "Kráľová"): ["96001"],
    ("Zvolen", "Lukové"): ["96221"],
    ("Zvolen", "Môťová"): ["96001"],
    ("Zvolen", "Neresnica"): ["96001"],
    ("Zvolen", "Zolná"): ["96221"],
    ("Zákopčie", "U Holých"): ["02311"],
    ("Zákopčie", "U Kordišov"): ["02311"],
    ("Zákopčie", "U Kľukov"): ["02311"],
    ("Zákopčie", "U Polievkov"): ["02311"],
    ("Zákopčie", "U Rulcov"): ["02311"],
    ("Čadca", "Drahošanka"): ["02201"],
    ("Čadca", "Horelica"): ["02201"],
    ("Čadca", "Milošová"): ["02201"],
    ("Čadca", "Podzávoz"): ["02201"],
    ("Čadca", "Rieka"): ["02201"],
    ("Čadca", "U Hluška"): ["02201"],
    ("Čadca", "Vojty"): ["02201"],
    ("Čadca", "Čadečka"): ["02201"],
    ("Ľubotice", "Šarišské Lúky"): ["08006"],
    ("Šaľa", "Hetméň"): ["92701"],
    ("Štrba", "Tatranská Štrba"): ["05941"],
    ("Štrba", "Štrbské Pleso"): ["05985"],
    ("Žilina", "Brodno"): ["01014"],
    ("Žilina", "Budatín"): ["01003"],
    ("Žilina", "Bytčica"): ["01009"],
    ("Žilina", "Bánová"): ["01004"],
    ("Žilina", "Celulózka"): ["01001"],
    ("Žilina", "Považský Chlmec"): ["01003"],
    ("Žilina", "Strážov"): ["01001"],
    ("Žilina", "Trnové"): ["01001"],
    ("Žilina", "Vranie"): ["01014"],
    ("Žilina", "Zádubnie"): ["01003"],
    ("Žilina", "Zástranie"): ["01003"],
    ("Žilina", "Závodie"): ["01004"],
    ("Žilina", "Žilinská Lehota"): ["01001"],
}

# The boroughs of the two cities whose codes go by street, by their official
# names; the sources give codes to most of them (see read_quarters).
BOROUGHS = {
    "Bratislava": ["Čunovo", "Devín", "Devínska Nová Ves", "Dúbravka", "Jarovce", "Karlova Ves",
                   "Lamač", "Nové Mesto", "Petržalka", "Podunajské Biskupice", "Rača", "Rusovce",
                   "Ružinov", "Staré Mesto", "Vajnory", "Vrakuňa", "Záhorská Bystrica"],
    "Košice": ["Barca", "Dargovských hrdinov", "Džungľa", "Juh", "Kavečany", "Košická Nová Ves",
               "Krásna", "Lorinčík", "Luník IX", "Myslava", "Nad jazerom", "Pereš", "Poľov",
               "Sever", "Sídlisko KVP", "Sídlisko Ťahanovce", "Staré Mesto", "Šaca",
               "Šebastovce", "Ťahanovce", "Vyšné Opátske", "Západ"],
}

# Whole names in the municipality list that carry their municipality in a
# remark; read as "Municipality - Part" or as the bare name.
SK_LONG_NAME_CORRECTIONS = {
    "Podjavorie (pri Lešti)": "Lešť - Podjavorie",
    "Podjavorie (pri Pliešovci)": "Podjavorie",
}

SPLIT_CITIES = ("Bratislava", "Košice")


# ---- Readers: one per list, each turning a file into its rows -------------

def csv_rows(path, skip_lines=0):
    """The rows of a CSV list as dicts by column name, each with its line
    number; the separator is the one the header uses ("," or ";")."""
    with open(path, encoding="utf-8-sig", newline="") as handle:
        lines = handle.read().splitlines()
    header = lines[skip_lines] if len(lines) > skip_lines else ""
    delimiter = ";" if header.count(";") > header.count(",") else ","
    rows = csv.DictReader(lines[skip_lines:], delimiter=delimiter)
    return [(number, row) for number, row in enumerate(rows, start=skip_lines + 2)]


def read_czech_list(path):
    """Czech Post's parts of municipalities: one row per part and code."""
    return csv_rows(path)


def read_sk_municipalities(path):
    """Slovak Post's municipalities (and some parts) with a code or a remark."""
    return csv_rows(path)


def read_sk_several_codes(path):
    """Slovak Post's municipalities with several codes and their local names."""
    return csv_rows(path)


def read_sk_parts(path):
    """The official parts of Slovak municipalities (after one title line)."""
    return csv_rows(path, skip_lines=1)


# The street list's columns, in the operator's names.
STREET_COLUMNS = {"street": "ULICA", "code": "PSC", "office": "POSTA", "office_long": "DPOSTA",
                  "remark": "POZNAMKA", "town": "OBCE"}


def read_sk_streets(path):
    """Slovak Post's streets with their codes, for the towns whose codes go
    by street."""
    return [(number, {field: row.get(column) or "" for field, column in STREET_COLUMNS.items()})
            for number, row in csv_rows(path)]


def read_geonames(path):
    """A GeoNames postal dump (tab-separated, no header): code, place and
    district of every line, a district written "Okres Senica" as "Senica"."""
    rows = []
    with open(path, encoding="utf-8", newline="") as handle:
        for number, line in enumerate(handle.read().splitlines(), start=1):
            fields = line.split("\t")
            if len(fields) >= 7:
                district = re.sub(r"^Okres ", "", fields[5].strip())
                rows.append((number, {"code": fields[1], "place": fields[2], "district": district}))
    return rows


def clean(text):
    return re.sub(r"\s+", " ", text).strip()


def normal_name(col, source, name):
    """A place name in the table's form: single blanks, no blank beside a
    hyphen, a blank after an ordinal's point ("Brusné 1. díl")."""
    fixed = clean(name)
    fixed = re.sub(r" ?- ?", "-", fixed) if " - " in fixed or " -" in fixed or "- " in fixed \
        else fixed
    fixed = re.sub(r"([0-9])\.(?=[^\W\d_])", r"\1. ", fixed)
    if fixed != name and source is not None:
        col.normalised.append((source, name, fixed))
    return fixed


def fold_name(text):
    """Names that differ only in case, blanks or hyphens fold alike."""
    return re.sub(r"\s+", " ", text.casefold().replace("-", " ")).strip()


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


class Collector:
    """Places by identity, each with its codes and where they came from."""

    def __init__(self):
        self.places = {}
        self.left_out = []          # (list, row text, reason)
        self.notes = []             # (list, what, how it was read)
        self.normalised = []        # (list, name, table form)
        self.city_parts = []        # official parts of Bratislava and Košice
        self.boroughs_without_code = []  # (city, borough) that no source gives a code
        self.city_quarter_rows = []  # their quarters in the municipality list
        self.quarter_districts = {}  # quarter name -> district in the municipality list
        self.sk_parts_by_name = None  # filled when the parts list is read
        self.list_places = set()    # (name, municipality) of every place the lists name, folded
        self.rows = {}              # list -> its rows as its reader gives them
        self.sk = types.SimpleNamespace()   # look-ups over the Slovak lists
        self.disagreements = []     # (place, older list says, newer list says, settled)
        self.house_codes = []       # (municipality key, code, houses) of the multi-code list
        self.handful_codes = []     # (town, code, streets): codes of a handful of streets
        self.contributions = {name: {} for name in OFFICIAL_LISTS}
        self.contributions[GEONAMES_SK] = {}
        self.contributions[QUARTER_TABLE] = {}
        self.contributions[EARLIER_GEONAMES] = {}

    def place(self, key, name, country, kind, district, municipality, principal=False):
        entry = self.places.get(key)
        if entry is None:
            name = normal_name(self, country, name)
            entry = {"key": key, "name": name, "country": country, "kind": kind,
                     "district": district, "municipality": municipality,
                     "principal": principal, "codes": {},
                     # A place made of parts: each part's codes, and the codes of
                     # the part that bears the place's own name.
                     "parts": {}, "own": set()}
            self.places[key] = entry
        entry["principal"] = entry["principal"] or principal
        return entry

    def add_code(self, entry, code, source, source_pair):
        entry["codes"].setdefault(code, set()).add(source)
        self.contributions[source].setdefault(source_pair, set()).add((entry["key"], code))

    def add_part_code(self, whole, part_name, code):
        """Records that `code` serves the part `part_name` of a place made of
        parts (the whole's own name counts as its own part)."""
        part_name = None if part_name is None else normal_name(self, None, part_name)
        if part_name is not None and fold_name(part_name) == fold_name(whole["name"]):
            whole.setdefault("own_by_same_name", set()).add(code)
        if part_name is None or fold_name(part_name) == fold_name(whole["name"]) \
                or fold_name("%s-%s" % (whole["municipality"], part_name)) == fold_name(whole["name"]):
            whole["own"].add(code)
        else:
            whole["parts"].setdefault(part_name, set()).add(code)

    def list_place(self, name, municipality):
        """A place as some list names it: its name and its municipality."""
        self.list_places.add((fold_name(normal_name(self, None, name)),
                              fold_name(normal_name(self, None, municipality))))

    def leave_out(self, source, row, reason):
        self.left_out.append((source, row, reason))


def places_from_czech_list(col):
    """Municipalities, their parts, the town districts of the statutory
    cities and the numbered districts of Praha (the Czech list)."""
    rows = [row for _, row in col.rows[CZ_LIST]]
    praha_rows = []
    # Town districts ("Brno-střed", "Slezská Ostrava") by municipality, so that
    # the customary City-Quarter form is made only where no district bears it.
    district_names = {}
    for row in rows:
        if row["nazmomc"]:
            district_names.setdefault(row["kodobce"], set()).add(fold_name(clean(row["nazmomc"])))
    for number, row in enumerate(rows, start=2):
        part, municipality = clean(row["nazcobce"]), clean(row["nazobce"])
        code = five_digits(row["psc"])
        text = "%s, %s, %s" % (part, municipality, row["psc"])
        if code is None:
            col.leave_out(CZ_LIST, "line %d: %s" % (number, text), "code is not five digits")
            continue
        if not plausible_name(part) or not plausible_name(municipality):
            col.leave_out(CZ_LIST, "line %d: %s" % (number, text), "not a place name")
            continue
        col.list_place(part, municipality)
        col.list_place(municipality, municipality)
        district = cz_district(clean(row["nazokresu"]), municipality)
        mkey = ("CZ", row["kodobce"])
        town = col.place(mkey, normal_name(col, CZ_LIST, municipality), "CZ", "municipality",
                         district, municipality,
                         principal=(municipality == district))
        pair = (part, municipality, code)
        col.add_code(town, code, CZ_LIST, pair)
        if part != municipality:
            # "Liberec XXX-Vratislavice nad Nisou": a numbered quarter goes by
            # its own name where the whole would not fit.
            numbered = re.fullmatch(re.escape(municipality) + r" [IVXL]+-(.+)", part)
            name = numbered.group(1) if numbered and len(part) > 27 else part
            piece = col.place(("CZ", row["kodobce"], part), normal_name(col, CZ_LIST, name), "CZ",
                              "part", district, municipality)
            piece["whole"] = mkey
            piece["names_place"] = (normal_name(col, None, part), municipality)
            col.add_code(piece, code, CZ_LIST, pair)
            col.add_part_code(town, piece["name"], code)
            if numbered and name == part and numbered.group(1) != municipality:
                quarter_by_own_name(col, row["kodobce"], part, numbered.group(1), district,
                                    municipality, code, pair)
            alias_name = "%s-%s" % (municipality, part)
            if row["nazmomc"] and municipality in ("Brno", "Ostrava", "Plzeň") \
                    and not part.startswith(municipality) \
                    and fold_name(alias_name) not in district_names.get(row["kodobce"], set()):
                # The customary "City-Quarter" form beside the quarter's own name.
                alias = col.place(("CZ", row["kodobce"], part, "city form"), alias_name, "CZ",
                                  "city quarter", district, municipality)
                alias["names_place"] = (part, municipality)
                col.add_code(alias, code, CZ_LIST, pair)
        else:
            col.add_part_code(town, None, code)
        quarter = clean(row["nazmomc"])
        if quarter and municipality != "Praha" and "nečleněn" not in quarter:
            add_town_district(col, row, quarter, part, code, pair)
        if municipality == "Praha":
            praha_rows.append((row["kodcobce"], quarter, clean(row["nazpobvod"]),
                               code, pair))
            if quarter.startswith("Praha-"):
                add_town_district(col, row, quarter, part, code, pair)

    add_praha_districts(col, praha_rows)
    for key, place in sorted(col.places.items(), key=lambda item: repr(item[0])):
        if place["country"] == "CZ" and place["kind"] == "municipality":
            centre_codes(place)


def quarter_by_own_name(col, town_id, part, own_name, district, municipality, code, pair):
    """A numbered quarter ("Liberec VI-Rochlice") also by its own name,
    "Rochlice (Liberec)", so that typing the name a person knows finds it."""
    quarter = col.place(("CZ", town_id, part, "own name"), normal_name(col, CZ_LIST, own_name),
                        "CZ", "numbered quarter", district, municipality)
    quarter["names_place"] = (normal_name(col, None, part), municipality)
    col.add_code(quarter, code, CZ_LIST, pair)


# Centres that bear no name of the forms that centre_codes looks for.
TOWN_CENTRES = {"Ostrava": "Moravská Ostrava"}


def centre_codes(town):
    """The codes of a Czech town's centre stand on its bare row: the part
    that bears the town's name, else its part "I", "-Staré Město",
    "-Vnitřní Město", "-centrum" or "-Město" ("Pardubice-Staré Město")."""
    pattern = re.escape(town["name"]) + r"( I(-.+)?|-Staré Město|-Vnitřní Město|-centrum|-[Mm]ěsto)"
    centres = [name for name in sorted(town["parts"])
               if re.fullmatch(pattern, name) or TOWN_CENTRES.get(town["name"]) == name]
    if town["own"] or not centres:
        return
    town["centre"] = centres[0]
    town["own"] |= town["parts"][centres[0]]


def add_town_district(col, row, quarter, part, code, pair):
    """A district of a statutory city ("Brno-střed", "Slezská Ostrava") with
    the codes of its parts."""
    municipality = clean(row["nazobce"])
    col.list_place(quarter, municipality)
    district = col.place(("CZ", row["kodobce"], "district", quarter),
                         normal_name(col, CZ_LIST, quarter), "CZ", "town district",
                         cz_district(clean(row["nazokresu"]), municipality), municipality)
    district["whole"] = ("CZ", row["kodobce"])
    col.add_code(district, code, CZ_LIST, pair)
    col.add_part_code(district, part, code)


def add_praha_districts(col, praha_rows):
    """The numbered districts of Praha: "Praha 1" to "Praha 22".

    The list gives a part every district it reaches with every code of the
    part, so a code is taken only where it fits: for Praha 1 to 10 (the
    postal districts) a code whose second digit is the district's number
    (11000 for Praha 1, 10000 for Praha 10); for Praha 11 to 22 the codes of
    the parts that lie wholly in the district, or, where none does, the codes
    of its parts that fit their postal district.  Each code keeps the parts
    it serves there.
    """
    def fits(code, postal_district):
        number = re.fullmatch(r"Praha ([0-9]+)", postal_district)
        return number is not None and code[1] == str(int(number.group(1)) % 10)

    districts_of_part = {}
    for part, quarter, _, _, _ in praha_rows:
        districts_of_part.setdefault(part, set()).add(quarter)
    chosen = {}
    for part, quarter, postal, code, pair in praha_rows:
        if re.fullmatch(r"Praha (10|[1-9])", postal) and fits(code, postal):
            chosen.setdefault(postal, {}).setdefault(code, []).append(pair)
    loose = {}
    for part, quarter, postal, code, pair in praha_rows:
        number = re.fullmatch(r"Praha ([0-9]+)", quarter)
        if number is None or int(number.group(1)) <= 10:
            continue
        if districts_of_part[part] == {quarter}:
            chosen.setdefault(quarter, {}).setdefault(code, []).append(pair)
        elif fits(code, postal):
            loose.setdefault(quarter, {}).setdefault(code, []).append(pair)
    for quarter, codes in loose.items():
        if quarter not in chosen:
            chosen[quarter] = codes
    for quarter, codes in sorted(chosen.items()):
        col.list_place(quarter, "Praha")
        numbered = col.place(("CZ", "Praha", quarter), quarter, "CZ", "city district",
                             "Praha", "Praha")
        for code, pairs in sorted(codes.items()):
            for pair in sorted(set(pairs)):
                col.add_code(numbered, code, CZ_LIST, pair)
                col.add_part_code(numbered, pair[0], code)


def split_long_name(long_name):
    """'Abramová - Laclavá' as ('Abramová', 'Laclavá'); a municipality alone as (name, None)."""
    long_name = clean(long_name).split(", ")[0]     # "Riečka, ulica Nevoľné"
    long_name = SK_LONG_NAME_CORRECTIONS.get(long_name, long_name)
    if " - " in long_name:
        municipality, part = long_name.split(" - ", 1)
        if part[:1].islower() and part not in SK_NAME_CORRECTIONS:
            # "Sliač - kúpele": the spa of Sliač, one name (it need not lie
            # in the municipality it is named after).
            return "%s-%s" % (municipality, part), None
    else:
        municipality, part = long_name, None
    return without_remark(municipality), part


def without_remark(municipality):
    return re.sub(r" \(vojenský obvod\)$", "", municipality)


def corrected(col, source, name):
    fixed = SK_NAME_CORRECTIONS.get(name)
    if fixed is None:
        return name
    col.notes.append((source, name, "read as \"%s\"" % fixed))
    return fixed


def numbered_office(name):
    match = re.fullmatch(r"(.*[^0-9 ]) ([0-9]{1,3})", clean(name))
    if not match or not plausible_name(match.group(1)[:1].upper()):
        return None
    town = re.sub(r" ?- ?", "-", match.group(1)) if " - " in match.group(1) else match.group(1)
    return town[0].upper() + town[1:] + " " + match.group(2)


def office_of(col, source, full, short, raw_code):
    """The post office of a row: its full name where the list gives one (the
    short column abbreviates, and once names another office)."""
    full, short = clean(full), clean(short)
    if full and numbered_office(full) and numbered_office(short) \
            and full.rsplit(" ", 1)[1] != short.rsplit(" ", 1)[1]:
        col.notes.append((source, "%s %s" % (short, raw_code),
                          "the full name says %s; taken as %s" % (full, full)))
    return full or short


def add_office(col, office_name, district, code, source, pair, raw_name):
    name = numbered_office(office_name)
    if name is None:
        return
    if name != clean(raw_name):
        col.notes.append((source, raw_name, "read as \"%s\"" % name))
    town = name.rsplit(" ", 1)[0]
    col.list_place(name, town)
    office = col.place(("SK", "office", name), name, "SK", "post office", district, town)
    col.add_code(office, code, source, pair)


# ---- The Slovak lists -------------------------------------------------------
# The municipality list, the list of municipalities with several codes and the
# parts list are of 2021; the street list and GeoNames are newer. Where they
# disagree the newer list holds, and each such case is recorded for the report.

def index_slovak_lists(col):
    """Look-ups over the Slovak lists that the rules below use."""
    sk = col.sk
    sk.keys_by_name = {}        # municipality name -> its place keys
    sk.official_parts = {}      # folded part name -> municipalities with such a part
    sk.parts_by_name = {}       # folded part name -> [(municipality, district)]
    for _, row in col.rows[SK_PARTS]:
        name = clean(row["Názov Miestnej časti"])
        municipality = without_remark(clean(row["Názov Obce"]))
        if plausible_name(name):
            sk.official_parts.setdefault(fold_name(name), set()).add(municipality)
            col.list_place(name, municipality)
            col.list_place(municipality, municipality)
        sk.parts_by_name.setdefault(fold_name(name), []).append((municipality, row["Okres"]))
    sk.municipality_names = set()   # (folded name, district)
    sk.namesakes = {}               # municipality name -> how many municipalities bear it
    sk.sent_to_streets = set()      # (municipality, district) that the list sends to the streets
    sk.own_codes = {}               # municipality -> codes of its own rows
    sk.municipality_districts = {}  # municipality -> districts
    sk.district_of = {}             # name in the list -> its first district
    for _, row in col.rows[SK_MUNICIPALITIES]:
        sk.district_of.setdefault(clean(row["Obec"]), row["Okres"])
        if " - " not in row["Dlhy_Nazov_Obec"]:
            sk.municipality_names.add((fold_name(clean(row["Obec"])), row["Okres"]))
            sk.namesakes[clean(row["Obec"])] = sk.namesakes.get(clean(row["Obec"]), 0) + 1
            if clean(row["Posta"]).startswith("Pozri"):
                sk.sent_to_streets.add((clean(row["Obec"]), sk_district(row["Okres"])))
            if five_digits(row["PSC"]):
                sk.own_codes.setdefault(clean(row["Obec"]), set()).add(five_digits(row["PSC"]))
        municipality, part = split_long_name(row["Dlhy_Nazov_Obec"])
        if part is None:
            sk.municipality_districts.setdefault(municipality, set()).add(row["Okres"])
    for _, row in col.rows[SK_SEVERAL_CODES]:
        if five_digits(row["PSC"]):
            sk.own_codes.setdefault(clean(row["Obec"]).split(" - ")[0], set()).add(
                five_digits(row["PSC"]))
    sk.single_buildings = set()     # (town, folded street, code) given to one building
    sk.street_codes = street_codes_by_town(col)
    sk.geonames = geonames_codes(col)
    sk.referred = set()     # (municipality, part) rows that send the reader elsewhere


def street_codes_by_town(col):
    """The street list's codes of each town: [(code, post office, street)]."""
    street_codes = {}
    for number, row in col.rows[SK_STREETS]:
        code = five_digits(row["code"])
        if code is None:
            col.leave_out(SK_STREETS, "line %d: %s, %s (%s)" % (
                number, clean(row["street"]), clean(row["town"]), clean(row["remark"]) or "no code"),
                "street without a code (a cross-reference to another street)")
            continue
        if row["code"].strip() != code[:3] + " " + code[3:]:
            col.notes.append((SK_STREETS, "%s, %s %s" % (clean(row["street"]), clean(row["town"]),
                                                         row["code"]), "code read as %s" % code))
        office = office_of(col, SK_STREETS, row["office_long"], row["office"], row["code"])
        street_codes.setdefault(clean(row["town"]), []).append((code, office, clean(row["street"])))
        if SINGLE_BUILDING.fullmatch(clean(row["remark"])):
            col.sk.single_buildings.add((clean(row["town"]), fold_name(row["street"]), code))
    return street_codes


# A street-list remark that gives the row's code to one building only.
SINGLE_BUILDING = re.compile(r"(súpisné )?(číslo|č\.) ?[0-9]+[A-Z]?")


def geonames_codes(col):
    """GeoNames SK: codes by place name (folded)."""
    codes = {}
    for _, row in col.rows[GEONAMES_SK]:
        code = five_digits(row["code"])
        if code is not None:
            codes.setdefault(fold_name(clean(row["place"])), set()).add(code)
    return codes


def sk_municipality_place(col, name, okres):
    district = sk_district(okres)
    key = ("SK", district, name)
    col.sk.keys_by_name.setdefault(name, set()).add(key)
    return col.place(key, name, "SK", "municipality", district, name,
                     principal=(name == district))


def sk_part_place(col, town, part):
    key = ("SK", town["district"], town["name"], part)
    piece = col.place(key, part, "SK", "part", town["district"], town["name"])
    piece["whole"] = town["key"]
    return piece


def street_offices(col):
    """The numbered post offices that the street list names, with their codes."""
    for town, items in sorted(col.sk.street_codes.items()):
        okres = col.sk.district_of.get(town)
        if okres is None:
            continue
        for code, office, _ in items:
            add_office(col, office, sk_district(okres), code, SK_STREETS, (office.lower(), code),
                       office)


def own_district(sk, municipality, part, okres):
    """The district of a part's own municipality, where the list puts the
    part under another ("Vysoké Tatry - Podbanské" under Liptovský Mikuláš)."""
    districts = sk.municipality_districts.get(municipality, set())
    if part is not None and okres not in districts and len(districts) == 1:
        return next(iter(districts))
    return okres


def goes_by_street(col, municipality, district):
    """True where the street list, the newest Slovak list, gives the town's
    codes street by street.  The street list names a town without its
    district: of several municipalities of one name it is the one that the
    municipality list sends there."""
    if municipality not in col.sk.street_codes:
        return False
    return col.sk.namesakes.get(municipality, 0) <= 1 \
        or (municipality, district) in col.sk.sent_to_streets


def take_street_codes(col, town, pair):
    """A town whose codes go by street: every code of its streets."""
    town["street_town"] = True
    for c, _, _ in col.sk.street_codes.get(town["name"], []):
        col.add_code(town, c, SK_MUNICIPALITIES, pair)
        col.add_code(town, c, SK_STREETS, (town["name"], c))
        col.add_part_code(town, None, c)


def street_list_sends_by_street(col, town, code, pair, long_name):
    """A town to which the municipality list gives one code and whose codes
    the newer street list gives street by street ("Námestovo"): the town
    takes the street list's codes, and the case is recorded."""
    take_street_codes(col, town, pair)
    street = sorted({c for c, _, _ in col.sk.street_codes[town["name"]]})
    if street != [code]:
        col.disagreements.append((long_name, "%s: %s" % (SK_MUNICIPALITIES, code),
                                  "%s: by street, %s" % (SK_STREETS, ", ".join(street)),
                                  "the street list's codes"))


def code_the_street_list_denies(col, town, part, code, long_name):
    """The municipality list's code of a town that now goes by street, where
    the street list gives the town no such code: the street list is newer,
    so the code is dropped and the case recorded."""
    if not goes_by_street(col, town["name"], town["district"]) or town["name"] in SPLIT_CITIES:
        return False
    if code in {c for c, _, _ in col.sk.street_codes[town["name"]]}:
        return False
    col.disagreements.append((long_name, "%s: %s" % (SK_MUNICIPALITIES, code),
                              "%s: no street of %s has it" % (SK_STREETS, town["name"]),
                              "code dropped"))
    return True


def codes_of_town_gone_from_street_list(col, municipality, okres):
    """A town that the municipality list sends to the street list, which no
    longer has it ("Senica"): the codes that GeoNames gives the town in its
    district."""
    district = sk_district(okres)
    return sorted({five_digits(row["code"]) for _, row in col.rows[GEONAMES_SK]
                   if fold_name(clean(row["place"])) == fold_name(municipality)
                   and sk_district(row["district"]) == district and five_digits(row["code"])})


def places_from_sk_municipalities(col):
    """Municipalities and their parts with a code each (the municipality
    list); towns whose codes go by street take the street list's codes."""
    sk = col.sk
    for number, row in col.rows[SK_MUNICIPALITIES]:
        long_name = clean(row["Dlhy_Nazov_Obec"])
        municipality, part = split_long_name(long_name)
        municipality, part = read_double_name(col, long_name, row["Okres"], five_digits(row["PSC"]),
                                              municipality, part, sk.official_parts,
                                              sk.municipality_names, sk.own_codes)
        read_as = municipality if part is None else "%s - %s" % (municipality, part)
        if read_as != long_name and (", " in long_name or long_name in SK_LONG_NAME_CORRECTIONS):
            col.notes.append((SK_MUNICIPALITIES, long_name, "read as \"%s\"" % read_as))
        if part is not None:
            part = corrected(col, SK_MUNICIPALITIES, part)
        else:
            municipality = corrected(col, SK_MUNICIPALITIES, municipality)
        okres = own_district(sk, municipality, part, row["Okres"])
        if not plausible_name(municipality) or (part is not None and not plausible_name(part)):
            col.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name), "not a place name")
            continue
        if part is None and long_name != municipality and "(" in long_name:
            col.notes.append((SK_MUNICIPALITIES, long_name, "read as \"%s\"" % municipality))
        code = five_digits(row["PSC"])
        if part is None and code is not None:
            host = part_of_another(municipality, okres, code, sk.official_parts, sk.own_codes,
                                   sk.parts_by_name)
            if host is not None:
                # "Gregorovce" under Revúca: the parts list's part of Vyšné
                # Valice with that municipality's code, not a second municipality.
                col.notes.append((SK_MUNICIPALITIES, "%s (%s) %s" % (long_name, clean(okres), row["PSC"]),
                                  "read as the part %s of %s, which has that code" % (
                                      municipality, host["name"])))
                municipality, part, okres = host["name"], municipality, host["okres"]
        town = sk_municipality_place(col, municipality, okres)
        list_places_of_row(col, long_name, sk.municipality_names)
        target = town if part is None or part == municipality else sk_part_place(col, town, part)
        pair = (long_name, row["PSC"])
        if part is None and code is not None and goes_by_street(col, municipality, town["district"]) \
                and municipality not in SPLIT_CITIES:
            street_list_sends_by_street(col, town, code, pair, long_name)
        if code is not None:
            if clean(row["PSC"]) != code[:3] + " " + code[3:]:
                col.notes.append((SK_MUNICIPALITIES, "%s %s" % (long_name, row["PSC"]),
                                  "code read as %s" % code))
            if code_the_street_list_denies(col, town, part, code, long_name):
                continue
            col.add_code(target, code, SK_MUNICIPALITIES, pair)
            if target is not town:
                col.add_code(town, code, SK_MUNICIPALITIES, pair)
            col.add_part_code(town, None if target is town else part, code)
            office = office_of(col, SK_MUNICIPALITIES, row.get("Dlhy_Nazov_Posta", ""),
                               row["Posta"], row["PSC"])
            add_office(col, office, town["district"], code, SK_MUNICIPALITIES,
                       (office.lower(), code), office)
            continue
        remark = clean(row["Posta"])
        long_remark = clean(row.get("Dlhy_Nazov_Posta", ""))
        if remark.startswith("Pozri") and municipality in SPLIT_CITIES and part is not None:
            col.quarter_districts[part] = clean(row["Okres"])
            col.city_quarter_rows.append((number, long_name, municipality, part))
            continue    # quarters of Bratislava and Košice: see read_quarters
        if remark.startswith("Pozri") and part is not None and part in long_remark:
            sk.referred.add((municipality, part))
            col.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name),
                          "refers to the same place under another municipality (%s)" % long_remark)
            continue
        if remark.startswith("Pozri"):
            found = codes_by_street(col, town, target, municipality, part, okres, pair, long_name)
            if not found:
                col.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name),
                              "codes go by street, and no source gives this place a code by its name")
            continue
        if remark.startswith("viď detail"):
            continue    # codes come from the list of municipalities with several codes
        col.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name), "no code")


def codes_by_street(col, town, target, municipality, part, okres, pair, long_name):
    """A row that sends the reader to the street list: the town's street
    codes, or a part's codes by its name; a town that the street list no
    longer has takes GeoNames' codes for it.  Returns the codes found."""
    if part is None and not goes_by_street(col, municipality, town["district"]):
        found = codes_of_town_gone_from_street_list(col, municipality, okres)
        col.disagreements.append((long_name, "%s: codes go by street" % SK_MUNICIPALITIES,
                                  "%s: no street of %s" % (SK_STREETS, municipality),
                                  "codes from %s: %s" % (GEONAMES_SK, ", ".join(found) or "none")))
        for c in found:
            col.add_code(town, c, GEONAMES_SK, (municipality, c))
            col.add_part_code(town, None, c)
        return found
    if part is None:
        take_street_codes(col, town, pair)
        return [c for c, _, _ in col.sk.street_codes[municipality]]
    town["street_town"] = True
    found = codes_by_name(part, municipality, col.sk.street_codes, col.sk.geonames,
                          within={c for c, _, _ in col.sk.street_codes.get(municipality, [])},
                          single_buildings=col.sk.single_buildings)
    for c, source in found:
        col.add_code(target, c, SK_MUNICIPALITIES, pair)
        col.add_code(target, c, source, (part, c))
        col.add_code(town, c, SK_MUNICIPALITIES, pair)
        col.add_part_code(town, part, c)
    return found


def local_names(municipality, local_in_name, remark):
    """The local names that a row of the multi-code list gives its code:
    "Obec - časť X" and the comma-separated names of the remark column,
    without the municipality's own name."""
    names = [local_in_name] if local_in_name else []
    for name in remark.split(","):
        name = clean(name)
        if name.startswith(municipality + " - "):
            name = name[len(municipality) + 3:]
        if name:
            names.append(name)
    return [name for name in names if name != municipality]


def certain_houses(municipality, numbers):
    """The qualifier of a code that the multi-code list gives only to certain
    house numbers ("č. 659"), or None where the code serves the rest of the
    municipality ("všetky ostatné", "okrem …").  A list too long to show
    reads "některá č."."""
    text = clean(numbers).strip(" ,.")
    if not text or re.search(r"všetky|ostatn|okrem", text):
        return None
    text = re.sub(r"^(č\.|čísla|čisla|číslo)\s*", "", text)
    text = re.sub(r"\s*-\s*", "-", text)
    if re.fullmatch(r"[0-9]+(-[0-9]+)?", text) and len("%s (č. %s)" % (municipality, text)) <= 27:
        return "č. " + text
    return "některá č."


def places_from_sk_several_codes(col):
    """Municipalities with several codes, and the local names each code serves."""
    for number, row in col.rows[SK_SEVERAL_CODES]:
        municipality = clean(row["Obec"])
        local_in_name = None
        if " - " in municipality:
            municipality, local_in_name = municipality.split(" - ", 1)
            local_in_name = re.sub(r"^časť ", "", local_in_name)
        code = five_digits(row["PSC"])
        if code is None:
            col.leave_out(SK_SEVERAL_CODES, "line %d: %s %s" % (number, municipality, row["PSC"]),
                          "code is not five digits")
            continue
        if row["PSC"].strip() != code[:3] + " " + code[3:]:
            col.notes.append((SK_SEVERAL_CODES, "%s %s" % (municipality, row["PSC"]),
                              "code read as %s" % code))
        keys = col.sk.keys_by_name.get(municipality, set())
        if len(keys) == 1:
            town = col.places[next(iter(keys))]
        else:
            town = sk_municipality_place(col, municipality, row["Okres"])
        col.list_place(municipality, municipality)
        pair = (clean(row["Obec"]), row["Miestne_Pomenovanie"].strip(), code)
        col.add_code(town, code, SK_SEVERAL_CODES, pair)
        town["several_codes"] = True
        add_office(col, row["Posta"], town["district"], code, SK_SEVERAL_CODES,
                   (row["Posta"].lower(), code), row["Posta"])
        names = [corrected(col, SK_SEVERAL_CODES, name)
                 for name in local_names(municipality, local_in_name, row["Miestne_Pomenovanie"])]
        names = [name for name in names if name != municipality]
        if not names:
            houses = certain_houses(municipality, row["Supisne_Cisla"])
            if houses is not None:
                # More precise than the municipality list's plain row for the
                # same code ("Bzenica" 96602).
                col.house_codes.append((town["key"], code, houses))
                town["own"].discard(code)
            col.add_part_code(town, houses, code)
        for name in names:
            col.list_place(name, municipality)
            piece = sk_part_place(col, town, name)
            col.add_code(piece, code, SK_SEVERAL_CODES, pair)
            col.add_part_code(town, name, code)


def listed_without_municipality(col, town, part):
    """The municipality list names some parts without their municipality
    ("Kunov" beside "Senica - Kunov"): a place of the part's name in the same
    district with a code of the municipality is that part."""
    standalone = col.places.get(("SK", town["district"], part))
    if standalone is None or not standalone["codes"] \
            or not set(standalone["codes"]) & set(town["codes"]):
        return None
    standalone["kind"], standalone["municipality"] = "part", town["name"]
    standalone["principal"] = False
    standalone["whole"] = town["key"]
    for code in standalone["codes"]:
        col.add_part_code(town, part, code)
    return standalone


def part_codes(col, town, part):
    """The codes of an official part that no postal list names: its
    municipality's one code, or where the municipality has several, the codes
    a source gives the part by name.  [(code, source)]"""
    if len(town["codes"]) == 1:
        return [(code, SK_PARTS) for code in town["codes"]]
    return codes_by_name(part, town["name"], col.sk.street_codes, col.sk.geonames,
                         within=set(town["codes"]), single_buildings=col.sk.single_buildings)


def places_from_sk_parts(col):
    """Official parts: the municipality's code where it has one; where it has
    several or its codes go by street, only a code that a source gives the
    part by its name."""
    for number, row in col.rows[SK_PARTS]:
        municipality = without_remark(clean(row["Názov Obce"]))
        part = clean(row["Názov Miestnej časti"])
        text = "line %d: %s, %s" % (number, part, municipality)
        if not plausible_name(part):
            col.leave_out(SK_PARTS, text, "not a place name (spreadsheet error %s)" % part
                          if "#" in part else "not a place name")
            continue
        if municipality in SPLIT_CITIES:
            col.city_parts.append((number, row))    # quarters: see read_quarters
            continue
        keys = col.sk.keys_by_name.get(municipality, set())
        wanted = ("SK", sk_district(row["Okres"]), municipality)
        key = wanted if wanted in keys else (next(iter(keys)) if len(keys) == 1 else None)
        if key is None or not col.places[key]["codes"]:
            if (municipality, part) in col.sk.referred:
                same = same_part_elsewhere(col, part, municipality)
                if same is not None:
                    for code in sorted(same["codes"]):
                        col.add_code(same, code, SK_PARTS, (part, municipality))
                    continue
            col.leave_out(SK_PARTS, text, "municipality not found in the postal lists")
            continue
        town = col.places[key]
        pair = (part, municipality)
        if part == municipality:
            for code in town["codes"]:
                col.add_code(town, code, SK_PARTS, pair)
            continue
        piece = col.places.get(("SK", key[1], municipality, part))
        if piece is None:
            piece = listed_without_municipality(col, town, part)
        if piece is None or not piece["codes"]:
            # A town of several codes whose part a source names by its own
            # town ("Kráľová" of Zvolen) keeps it, though a neighbour's
            # postal list names a part of that name too.
            named = part_codes(col, town, part) \
                if len(town["codes"]) > 1 and (municipality, part) not in col.sk.referred else []
            same = None if named else same_part_elsewhere(col, part, municipality, town["codes"])
            if same is not None:
                # One place that the parts list names under two municipalities
                # ("Podbanské"): it stands once, where the postal list puts it.
                for code in sorted(same["codes"]):
                    col.add_code(same, code, SK_PARTS, pair)
                continue
        if piece is not None and piece["codes"]:
            for code in list(piece["codes"]):
                col.add_code(piece, code, SK_PARTS, pair)
            continue
        codes = part_codes(col, town, part)
        if not codes:
            col.leave_out(SK_PARTS, text, "the municipality has several codes, and no source "
                                          "gives this part one by its name")
            continue
        piece = sk_part_place(col, town, part)
        for code, source in codes:
            col.add_code(piece, code, SK_PARTS, pair)
            if source != SK_PARTS:
                col.add_code(piece, code, source, (part, code))
            col.add_part_code(town, part, code)


def list_places_of_row(col, long_name, municipality_names):
    """The places that a municipality-list row names as written: a
    municipality, or "Municipality - Part" where the municipality is one."""
    long_name = SK_LONG_NAME_CORRECTIONS.get(long_name, long_name)
    if " - " not in long_name:
        name = SK_NAME_CORRECTIONS.get(long_name, long_name)
        name = without_remark(re.sub(r" \(.*\)$", "", name.split(", ")[0]))
        col.list_place(name, name)
        return
    municipality, part = [clean(x) for x in long_name.split(" - ", 1)]
    if any(fold_name(municipality) == name for name, _ in municipality_names):
        col.list_place(SK_NAME_CORRECTIONS.get(part, part), municipality)
        joined = "%s-%s" % (municipality, part)
        col.list_place(joined, joined)


def read_double_name(col, long_name, okres, code, municipality, part, official_parts,
                     municipality_names, own_codes):
    """Reads "Municipality - Part" against the parts list, where the first
    name is no municipality of the district or the two make one name:

    - a double-barrelled place that the list writes in both orders is the
      one part or municipality that the official lists name with a hyphen
      ("Vieska-Bezdedov", a part of Púchov; "Krivosúd-Bodovka");
    - "Lieskov - Podskalie": the part of the municipality of the district
      whose name holds the first name and whose codes hold the row's code
      (Dolný Lieskov), or the municipality that the second name is.
    """
    if part is None or " - " not in long_name:
        return municipality, part
    first, second = [clean(x) for x in long_name.split(" - ", 1)]
    first_is_municipality = (fold_name(first), okres) in municipality_names
    for joined in ("%s-%s" % (first, second), "%s-%s" % (second, first)):
        hosts = official_parts.get(fold_name(joined), set())
        if len(hosts) == 1 and (not first_is_municipality or next(iter(hosts)) == first):
            host = next(iter(hosts))
            col.notes.append((SK_MUNICIPALITIES, long_name,
                              "read as \"%s - %s\" (the parts list's name)" % (host, joined)))
            return host, joined
        if (fold_name(joined), okres) in municipality_names and not first_is_municipality:
            col.notes.append((SK_MUNICIPALITIES, long_name,
                              "read as \"%s\" (the municipality's name)" % joined))
            return joined, None
    if first_is_municipality:
        return municipality, part
    if (fold_name(second), okres) in municipality_names:
        col.notes.append((SK_MUNICIPALITIES, long_name, "read as \"%s\" (a municipality of "
                                                        "the district)" % second))
        return second, None
    hosts = sorted(name for (name_folded, district) in municipality_names
                   for name in [name_folded] if district == okres
                   and fold_name(first) in name.split() and name != fold_name(first))
    hosts = [name for name, codes in own_codes.items()
             if fold_name(name) in hosts and code in codes]
    if len(hosts) == 1:
        col.notes.append((SK_MUNICIPALITIES, long_name,
                          "read as \"%s - %s\" (the municipality of the district with "
                          "that name and code)" % (hosts[0], second)))
        return hosts[0], second
    return municipality, part


def part_of_another(name, okres, code, official_parts, own_codes, parts):
    """The municipality whose official part a municipality-list row names
    under another district, where the row's code is that municipality's
    ({"name", "okres"}; None when it is not so).  `parts` maps a folded part
    name to its (municipality, district) rows of the parts list."""
    for host, host_okres in parts.get(fold_name(name), ()):
        if host != name and host_okres != okres and code in own_codes.get(host, set()):
            return {"name": host, "okres": host_okres}
    return None


def same_part_elsewhere(col, part, municipality, codes=None):
    """A Slovak part of this name under another municipality, with a code of
    the postal lists (and one of `codes`, where given)."""
    if col.sk_parts_by_name is None:
        col.sk_parts_by_name = {}
        for key in sorted(col.places, key=repr):
            place = col.places[key]
            if place["country"] == "SK" and place["kind"] == "part":
                col.sk_parts_by_name.setdefault(place["name"], []).append(place)
    for place in col.sk_parts_by_name.get(part, ()):
        if place["municipality"] != municipality and place["codes"] \
                and (codes is None or set(place["codes"]) & set(codes)):
            return place
    return None


def codes_by_name(part, municipality, street_codes, geonames, within, single_buildings=()):
    """Codes that a source gives a part by its name, the strongest source
    first: its own post office or a street of its name in the street list,
    GeoNames naming it (the current dump, else the reviewed table of the
    earlier one), and last a street of its name whose code serves a single
    building ("Radvaň", one building in Tajov's delivery area).  Returns
    (code, source) pairs, limited to `within` (the municipality's codes)."""
    by_street = {(c, s) for c, o, s in street_codes.get(municipality, [])
                 if fold_name(part) in (fold_name(re.sub(r" [0-9]+$", "", o)) if o != municipality
                                        else "", fold_name(s))}
    weak = {(c, s) for c, s in by_street
            if (municipality, fold_name(s), c) in single_buildings
            and not any(c2 == c and (municipality, fold_name(s2), c2) not in single_buildings
                        for c2, _, s2 in street_codes.get(municipality, []) if s2 == s)}
    sources = [sorted({(c, SK_STREETS) for c, s in by_street - weak}),
               sorted((c, GEONAMES_SK) for c in geonames.get(fold_name(part), set())),
               [(c, EARLIER_GEONAMES) for c in EARLIER_GEONAMES_PARTS.get((municipality, part), [])],
               sorted({(c, SK_STREETS) for c, s in weak})]
    for found in sources:
        found = [(c, s) for c, s in found if c in within]
        if found:
            return found
    return []


def borough_name(city, place):
    """A borough as GeoNames writes it, "Bratislava-Devín" or "Devín", by its
    own name; None for the city itself."""
    name = clean(place)
    if name.startswith(city + "-"):
        name = name[len(city) + 1:]
    return None if name == city else name


def codes_of_street_named(street_codes, town, name):
    """The codes of the town's streets that bear the name itself."""
    return sorted({code for code, _, street in street_codes.get(town, [])
                   if fold_name(street) == fold_name(name)})


def read_quarters(col):
    """Quarters (boroughs) of Bratislava and Košice, whose codes go by street.

    GeoNames names most quarters with their codes ("Devín", or since 2024
    "Bratislava-Devín"); the street list's remarks name a few more
    ("Devínska Nová Ves" beside a street of 841 08), and a street of the
    borough's own name others ("Lorinčík"); the rest of Bratislava's come
    from the tool's reviewed table.  Only codes that the
    street list gives for the city are taken; a borough that no source gives
    a code is named in the report.
    """
    street_codes = col.sk.street_codes
    city_codes = {city: {code for code, _, _ in street_codes.get(city, [])} for city in SPLIT_CITIES}

    def quarter_place(city, name):
        col.list_place(name, city)
        quarter = col.place(("SK", city, city, name), name, "SK", "city quarter", city, city)
        quarter["kind"], quarter["whole"] = "city quarter", ("SK", city, city)
        return quarter

    for _, row in col.rows[GEONAMES_SK]:
        district = row["district"]
        city = next((c for c in SPLIT_CITIES if re.fullmatch(c + r" [IV]+", district)), None)
        name = city and borough_name(city, row["place"])
        if name is None:
            continue
        code = five_digits(row["code"])
        pair = (name, row["code"])
        if code not in city_codes[city]:
            col.leave_out(GEONAMES_SK, "%s %s (%s)" % (name, row["code"], district),
                          "quarter's code not in the street list of %s" % city)
            continue
        col.add_code(quarter_place(city, name), code, GEONAMES_SK, pair)
    for number, row in col.rows[SK_STREETS]:
        city, remark, code = clean(row["town"]), clean(row["remark"]), five_digits(row["code"])
        named = re.sub(r"^(časť |%s[ -])" % re.escape(city), "", remark) if city in SPLIT_CITIES else ""
        named = re.sub(r" \(.*\)$", "", named)
        if code and named and fold_name(named) in {fold_name(b) for b in BOROUGHS[city]}:
            quarter = quarter_place(city, next(b for b in BOROUGHS[city]
                                               if fold_name(b) == fold_name(named)))
            col.add_code(quarter, code, SK_STREETS, (remark, code))
            col.notes.append((SK_STREETS, "line %d: %s %s (%s)" % (number, clean(row["street"]),
                                                                    row["code"], remark),
                              "the remark names the borough %s" % quarter["name"]))
    for city in SPLIT_CITIES:
        for borough in BOROUGHS[city]:
            known = col.places.get(("SK", city, city, borough))
            if known is not None and known["codes"]:
                continue
            for code in codes_of_street_named(street_codes, city, borough):
                # "Lorinčík": a borough that only a street of its name ties to a code.
                col.add_code(quarter_place(city, borough), code, SK_STREETS, (borough, code))
    for name, codes in sorted(BRATISLAVA_QUARTER_CODES.items()):
        quarter = quarter_place("Bratislava", name)
        for code in codes:
            if code not in city_codes["Bratislava"]:
                col.leave_out(QUARTER_TABLE, "%s %s" % (name, code),
                              "code not in the street list of Bratislava")
                continue
            col.add_code(quarter, code, QUARTER_TABLE, (name, code))
    for number, long_name, city, part in col.city_quarter_rows:
        quarter = col.places.get(("SK", city, city, part))
        if quarter is None or not quarter["codes"]:
            col.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name),
                          "quarter with no code in any list")
            continue
        for code in sorted(quarter["codes"]):
            col.add_code(quarter, code, SK_MUNICIPALITIES, (long_name, "street list"))
    for number, row in col.city_parts:
        city, part = clean(row["Názov Obce"]), clean(row["Názov Miestnej časti"])
        quarter = col.places.get(("SK", city, city, part))
        if quarter is None or not quarter["codes"]:
            col.leave_out(SK_PARTS, "line %d: %s, %s" % (number, part, city),
                          "quarter with no code in any list")
            continue
        listed = col.quarter_districts.get(part)
        if listed and clean(row["Okres"]) != listed:
            col.notes.append((SK_PARTS, "line %d: %s, %s" % (number, part, city),
                              "gives the district %s, the municipality list %s"
                              % (clean(row["Okres"]), listed)))
        for code in sorted(quarter["codes"]):
            col.add_code(quarter, code, SK_PARTS, (part, city))
    for city in SPLIT_CITIES:
        for borough in BOROUGHS[city]:
            quarter = col.places.get(("SK", city, city, borough))
            if quarter is None or not quarter["codes"]:
                col.boroughs_without_code.append((city, borough))
        whole = col.places.get(("SK", city, city))
        if whole is None:
            continue
        for key, place in sorted(col.places.items(), key=lambda item: repr(item[0])):
            if place.get("whole") == whole["key"]:
                for code in place["codes"]:
                    col.add_part_code(whole, place["name"], code)


def main_street_code(col, town):
    """The code that most streets of a town whose codes go by street use: the
    code a person writes for the town.  None for Bratislava and Košice,
    which stand by borough and post office."""
    if town["name"] in SPLIT_CITIES or town["kind"] != "municipality":
        return None
    counts = {}
    for code, _, _ in col.sk.street_codes.get(town["name"], []):
        if code in town["codes"]:
            counts[code] = counts.get(code, 0) + 1
    if not counts:
        return None
    return min(counts, key=lambda code: (-counts[code], code))


# Fewer streets than this make a code of "a handful of streets": it serves
# a corner of the town, not the town, and does not stand on its bare row.
HANDFUL_OF_STREETS = 10


def street_counts(col, town):
    """How many streets of a town whose codes go by street use each code."""
    counts = {}
    for code, _, _ in col.sk.street_codes.get(town["name"], []):
        counts[code] = counts.get(code, 0) + 1
    return counts


def codes_of_a_handful_of_streets(col, town):
    """The codes of a town whose codes go by street that no part of it has
    by name and that only a handful of its streets use ("Nitra" 95141, one
    street in Lužianky): they stand with their post office, not with the
    town."""
    named = set().union(*town["parts"].values()) if town["parts"] else set()
    counts = street_counts(col, town)
    return sorted(code for code in town["codes"]
                  if code not in named and code != main_street_code(col, town)
                  and code in counts and counts[code] < HANDFUL_OF_STREETS)


def settle_wholes(col):
    """The codes that a town's bare row keeps, and the codes of its numbered
    post offices.

    A town whose codes go by street keeps on its bare row its main code and
    the codes that no part of it has by name, save those of a handful of
    streets.  A numbered post office keeps the codes of its own town (not of
    the villages it delivers to), each with the parts of the town that the
    code serves.
    """
    towns = {}
    for place in col.places.values():
        if place["country"] == "SK" and place["kind"] == "municipality":
            towns.setdefault(place["name"], []).append(place)
    street_towns = [place for key, place in sorted(col.places.items(), key=lambda item: repr(item[0]))
                    if place.get("street_town")
                    or place["name"] in SPLIT_CITIES and place["kind"] == "municipality"]
    for place in street_towns:
        named = set().union(*place["parts"].values()) if place["parts"] else set()
        place["own"] = set(place["codes"]) - named
        place["street_counts"] = street_counts(col, place)
        main = main_street_code(col, place)
        place["main_code"] = main
        if main is not None:
            place["own"].add(main)
    for key in sorted(col.places, key=repr):
        office = col.places[key]
        if office["kind"] != "post office":
            continue
        homes = [t for t in towns.get(office["municipality"], []) if set(t["codes"]) & set(office["codes"])]
        if len(homes) != 1:
            continue
        home = homes[0]
        for code in sorted(set(office["codes"]) - set(home["codes"])):
            col.notes.append(("post offices", "%s %s" % (office["name"], code),
                              "a code of a place that the office delivers to, not of %s: "
                              "it stands with that place" % home["name"]))
            del office["codes"][code]
        office["whole"] = home["key"]
        for code in office["codes"]:
            served = sorted(name for name, codes in home["parts"].items() if code in codes)
            if not served or code in home["own"]:
                col.add_part_code(office, None, code)
            for name in served:
                col.add_part_code(office, name, code)
    for place in street_towns:
        counts = street_counts(col, place)
        for code in codes_of_a_handful_of_streets(col, place):
            col.handful_codes.append((place["name"], code, counts[code]))
            del place["codes"][code]
            place["own"].discard(code)


def read_all(folder):
    """Reads every list that tools/directory_lists.py names and makes the
    places of the directory from them."""
    from directory_lists import LISTS
    col = Collector()
    for source in LISTS:
        col.rows[source.role] = source.reader(os.path.join(folder, source.file))
    places_from_czech_list(col)
    index_slovak_lists(col)
    street_offices(col)
    places_from_sk_municipalities(col)
    places_from_sk_several_codes(col)
    places_from_sk_parts(col)
    read_quarters(col)
    settle_wholes(col)
    return col

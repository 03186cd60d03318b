#!/usr/bin/env python3
"""Writes the example localization files of this directory: the strings of a small text editor in five
languages, English (United States) being the reference. The translations lag behind it in places (missing
entries) and keep entries the editor no longer has (unnecessary entries), so that a comparison has
something to show. Italian (italian.lng, with its older copy italian-2019.lng) shows each check of
`quorvale-cli lint` once.

    python3 generate_examples.py           write the .lng files beside this script
    python3 generate_examples.py --check   exit 1 when a file here differs from what would be written
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent

# (module, submodule, property, type, value); type 0 is a text, 1 an integer. Comments (";" lines) and
# blank lines stand before the entry whose key is given with them.
REFERENCE = [
    (1, 0, 0, 0, "&File"),
    (1, 0, 1, 0, "&New"),
    (1, 0, 2, 0, "&Open..."),
    (1, 0, 3, 0, "&Save"),
    (1, 0, 4, 0, "Save &As..."),
    (1, 0, 5, 0, "E&xit"),
    (1, 1, 0, 0, "&Edit"),
    (1, 1, 1, 0, "&Copy"),
    (1, 1, 2, 0, "&Paste"),
    (1, 1, 3, 0, "&Find..."),
    (1, 2, 0, 0, "&Help"),
    (1, 2, 1, 0, "&About..."),
    (2, 0, 0, 0, "Options"),
    (2, 0, 1, 0, "&Language:"),
    (2, 0, 2, 1, "120"),
    (2, 0, 3, 0, "OK"),
    (2, 0, 4, 0, "Cancel"),
    (2, 1, 0, 0, "Open File"),
    (2, 1, 1, 0, "File &name:"),
    (2, 1, 2, 1, "$40"),
    (3, 0, 0, 0, 'The file "%s" was not found.'),
    (3, 0, 1, 0, "Save the changes to %s?"),
    (3, 0, 2, 0, "The file is read-only."),
    (3, 0, 3, 0, "%d files copied."),
]

COMMENTS = {
    (1, 0, 0): "; Main menu",
    (2, 0, 0): "; Options dialog (the integer is the width of the language list)",
    (2, 1, 0): "; Open dialog",
    (3, 0, 0): "; Messages",
}

TRANSLATIONS = {
    "german.lng": ("Deutsch", 0x0407, {
        (1, 0, 0): "&Datei", (1, 0, 1): "&Neu", (1, 0, 2): "Ö&ffnen...", (1, 0, 3): "&Speichern",
        (1, 0, 5): "&Beenden",
        (1, 1, 0): "&Bearbeiten", (1, 1, 1): "&Kopieren", (1, 1, 2): "&Einfügen", (1, 1, 3): "&Suchen...",
        (1, 2, 0): "&Hilfe", (1, 2, 1): "Ü&ber...",
        (2, 0, 0): "Optionen", (2, 0, 1): "&Sprache:", (2, 0, 2): "140", (2, 0, 3): "OK",
        (2, 0, 4): "Abbrechen", (2, 0, 5): "Ü&bernehmen",
        (2, 1, 0): "Datei öffnen", (2, 1, 1): "Datei&name:", (2, 1, 2): "$40",
        (3, 0, 0): 'Die Datei "%s" wurde nicht gefunden.', (3, 0, 1): "Änderungen an %s speichern?",
        (3, 0, 2): "Die Datei ist schreibgeschützt.",
    }),
    "french.lng": ("Français", 0x040C, {
        (1, 0, 0): "&Fichier", (1, 0, 1): "&Nouveau", (1, 0, 2): "&Ouvrir...", (1, 0, 3): "&Enregistrer",
        (1, 0, 4): "Enregistrer &sous...", (1, 0, 5): "&Quitter",
        (1, 1, 0): "É&dition", (1, 1, 1): "&Copier", (1, 1, 2): "C&oller",
        (1, 2, 0): "&Aide", (1, 2, 1): "À &propos...",
        (2, 0, 0): "Options", (2, 0, 1): "&Langue :", (2, 0, 2): "150", (2, 0, 3): "OK", (2, 0, 4): "Annuler",
        (2, 1, 0): "Ouvrir un fichier", (2, 1, 2): "$40",
        (3, 0, 0): "Le fichier « %s » est introuvable.", (3, 0, 1): "Enregistrer les modifications de %s ?",
        (3, 0, 2): "Le fichier est en lecture seule.", (3, 0, 3): "%d fichiers copiés.",
        (4, 0, 0): "Vérification de l'orthographe",
    }),
    "spanish.lng": ("Español", 0x0C0A, {
        (1, 0, 0): "&Archivo", (1, 0, 1): "&Nuevo", (1, 0, 2): "&Abrir...", (1, 0, 3): "&Guardar",
        (1, 0, 4): "Guardar &como...", (1, 0, 5): "&Salir",
        (1, 1, 0): "&Edición", (1, 1, 1): "&Copiar", (1, 1, 2): "&Pegar", (1, 1, 3): "&Buscar...",
        (1, 2, 0): "Ay&uda", (1, 2, 1): "&Acerca de...",
        (2, 0, 0): "Opciones", (2, 0, 1): "&Idioma:", (2, 0, 2): "130", (2, 0, 3): "Aceptar",
        (2, 0, 4): "Cancelar",
        (2, 1, 0): "Abrir archivo", (2, 1, 1): "&Nombre de archivo:", (2, 1, 2): "$48",
        (3, 0, 0): 'No se encontró el archivo "%s".',
    }),
    # Complete: the same entries as the reference.
    "english-uk.lng": ("English (United Kingdom)", 0x0809, {(m, s, p): v for (m, s, p, _t, v) in REFERENCE}),
    # One finding of each check that looks at entries (see the comments); a value given as (type, text)
    # overrides the reference's type.
    "italian.lng": ("Italiano", 0x0410, {
        (1, 0, 0): "Archivio",  # accelerator: the reference has one
        (1, 0, 1): "&Nuovo",
        (1, 0, 2): "&Apri",  # ending: the reference ends in "..."
        (1, 0, 3): "&Salva", (1, 0, 4): "Salva &con nome...", (1, 0, 5): "E&sci",
        (1, 1, 0): "&Modifica", (1, 1, 1): "&Copia", (1, 1, 2): "&Incolla", (1, 1, 3): "&Trova...",
        (1, 2, 0): "&Guida", (1, 2, 1): "&Informazioni...",
        (2, 0, 0): "Opzioni", (2, 0, 1): "&Lingua:",
        (2, 0, 2): (0, "centoventi"),  # type: an integer in the reference
        (2, 0, 3): "OK",  # untranslated (an info, shown with --checks +untranslated)
        (2, 0, 4): "",  # blank
        (2, 1, 0): " Apri file",  # whitespace: a leading blank the reference lacks
        (2, 1, 1): "&Nome file:", (2, 1, 2): "$40",
        (3, 0, 0): 'Il file "%d" non è stato trovato.',  # placeholder: %d where the reference reads %s
        (3, 0, 1): "Salvare le modifiche a %s?",
        # (3, 0, 2) missing
        (3, 0, 3): "%d file copiati.",
        (4, 0, 0): "Controllo ortografico",  # unnecessary
    }),
}

# Files that do not load: the older Italian file carries the same language identifier as italian.lng
# (duplicate-language) and repeats an entry's key (format).
BROKEN = {
    "italian-2019.lng": ("Italiano (2019)", 0x0410, [(1, 0, 0, 0, "&File"), (1, 0, 0, 0, "&Nuovo")]),
}


def entry_line(module, submodule, prop, kind, value):
    return f"{module:04d}-{submodule:04d}-{prop:04d}-{kind}:{value}"


def lines_of(name, lang_id, description, entries):
    lines = [
        "Localization[V1.0]",
        f"0000-0000-0000-0:{name}",
        f"0000-0000-0001-1:0x{lang_id:04X}",
        "0000-0000-0002-1:1",
        f"0000-0000-0003-0:{description}",
    ]
    for module, submodule, prop, kind, value in entries:
        comment = COMMENTS.get((module, submodule, prop))
        if comment is not None:
            lines += ["", comment]
        lines.append(entry_line(module, submodule, prop, kind, value))
    return lines


def file_bytes(lines):
    return b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le")


def files():
    kinds = {(m, s, p): t for (m, s, p, t, _v) in REFERENCE}
    result = {"english.lng": file_bytes(lines_of(
        "English (United States)", 0x0409, "Example strings of a small text editor", REFERENCE))}
    for file_name, (name, lang_id, texts) in TRANSLATIONS.items():
        entries = [(m, s, p, *(v if isinstance(v, tuple) else (kinds.get((m, s, p), 0), v)))
                   for (m, s, p), v in sorted(texts.items())]
        result[file_name] = file_bytes(lines_of(name, lang_id, f"Example strings in {name}", entries))
    for file_name, (name, lang_id, entries) in BROKEN.items():
        result[file_name] = file_bytes(lines_of(name, lang_id, f"Example strings in {name}", entries))
    return result


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for file_name, data in files().items():
        path = HERE / file_name
        if check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(file_name)
        else:
            path.write_bytes(data)
    if stale:
        print("out of date (run generate_examples.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

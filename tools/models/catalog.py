"""The model and character clips: their classes, frame counts, boxes and what each shows.

One row per model clip. `organ` names the organ description in the renderer, `part` the part it
highlights (None: the whole organ, its main parts in their own colours), `motion` the camera path:
"turn" is one full turn about the vertical axis in 16 frames, "swing" 17 frames from about 60
degrees to one side to 60 degrees to the other with frame 9 facing the viewer.
"""

MODEL_BOX = 640          # stage px, both ways
CHAR_BOX = (360, 480)    # stage px, w x h; feet at the bottom edge
TURN_FRAMES = 16
SWING_FRAMES = 17

# class, organ, part, caption shown on the placeholder
MODELS = [
    ("mc3DHidung", "hidung", None, "Hidung"),
    ("mc3DHidung1", "hidung", "rambut", "Rambut-rambut Halus"),
    ("mc3DHidung2", "hidung", "mukosa", "Selaput Mukosa"),
    ("mc3DHidung3", "hidung", "saraf", "Ujung Saraf Pembau"),
    ("mc3DPlMata", "plmata", None, "Pelindung Mata"),
    ("mc3DPlMata1", "plmata", "alis", "Alis Mata"),
    ("mc3DPlMata2", "plmata", "kelopak", "Kelopak Mata"),
    ("mc3DPlMata3", "plmata", "kelenjar", "Kelenjar Air Mata"),
    ("mc3DPlMata4", "plmata", "bulu", "Bulu Mata"),
    ("mc3DBMata", "bmata", None, "Bola Mata"),
    ("mc3DBMata1", "bmata", "kornea", "Kornea"),
    ("mc3DBMata2", "bmata", "sklera", "Sklera"),
    ("mc3DBMata3", "bmata", "iris", "Iris"),
    ("mc3DBMata4", "bmata", "pupil", "Pupil"),
    ("mc3DBMata5", "bmata", "lensa", "Lensa"),
    ("mc3DBMata6", "bmata", "humor", "Humor Berair & Bening"),
    ("mc3DBMata7", "bmata", "retina", "Retina"),
    ("mc3DBMata8", "bmata", "saraf", "Saraf Mata"),
    ("mc3DBMata9", "bmata", "otot", "Otot Mata"),
    ("mc3DTelingaAll", "telinga", None, "Telinga"),
    ("mc3DTelingaAll1", "telinga", "daun", "Daun Telinga"),
    ("mc3DTelingaAll2", "telinga", "lubang", "Lubang Telinga"),
    ("mc3DTelingaAll3", "telinga", "saluran", "Saluran Telinga Luar"),
    ("mc3DTelingaAll4", "telinga", "gendang", "Gendang Telinga"),
    ("mc3DTelingaAll5", "telinga", "tulang", "Tulang-tulang Pendengaran"),
    ("mc3DTelingaAll6", "telinga", "eustachius", "Saluran Eustachius"),
    ("mc3DTelingaAll7", "telinga", "setengah", "Saluran Setengah Lingkaran"),
    ("mc3DTelingaAll8", "telinga", "sakulus", "Sakulus & Utrikulus"),
    ("mc3DTelingaAll9", "telinga", "siput", "Rumah Siput"),
    ("mc3DTelingaDalam", "dalam", None, "Telinga Tengah & Dalam"),
    ("mc3DTelingaDalam1", "dalam", "gendang", "Gendang Telinga"),
    ("mc3DTelingaDalam2", "dalam", "tulang", "Tulang-tulang Pendengaran"),
    ("mc3DTelingaDalam3", "dalam", "eustachius", "Saluran Eustachius"),
    ("mc3DTelingaDalam4", "dalam", "setengah", "Saluran Setengah Lingkaran"),
    ("mc3DTelingaDalam5", "dalam", "sakulus", "Sakulus & Utrikulus"),
    ("mc3DTelingaDalam6", "dalam", "siput", "Rumah Siput"),
    ("mc3DLidah", "lidah", None, "Lidah"),
    ("mc3DLidah1", "lidah", "papila", "Papilla"),
    ("mc3DLidah2", "lidah", "pahit", "Pahit"),
    ("mc3DLidah3", "lidah", "asin", "Asin"),
    ("mc3DLidah4", "lidah", "asam", "Asam"),
    ("mc3DLidah5", "lidah", "manis", "Manis"),
    ("mc3DKulit", "kulit", None, "Kulit"),
    ("mc3DKulit1", "kulit", "epidermis", "Epidermis"),
    ("mc3DKulit2", "kulit", "dermis", "Dermis"),
    ("mc3DKulit3", "kulit", "minyak", "Kelenjar Minyak"),
    ("mc3DKulit4", "kulit", "keringat", "Kelenjar Keringat"),
    ("mc3DKulit5", "kulit", "saraf", "Saraf Peraba"),
    ("mc3DKulit6", "kulit", "lemak", "Jaringan Lemak"),
    ("mc3DJantung", "jantung", None, "Jantung"),
    ("mc3DJantung1", "jantung", "aorta", "Aorta"),
    ("mc3DJantung2", "jantung", "serambi_kanan", "Serambi Kanan"),
    ("mc3DJantung3", "jantung", "serambi_kiri", "Serambi Kiri"),
    ("mc3DJantung4", "jantung", "bilik_kanan", "Bilik Kanan"),
    ("mc3DJantung5", "jantung", "bilik_kiri", "Bilik Kiri"),
    ("mc3DJantung6", "jantung", "katup", "Katup"),
]

# class, loop length in frames, who it is
CHARACTERS = [
    ("mcChar02", 36, "girl with a hijab, waving"),
    ("mcChar03", 36, "boy with glasses, pointing"),
    ("mcChar04", 32, "girl with pigtails, talking"),
    ("mcChar05", 36, "teacher, pointing and talking"),
    ("mcChar06", 32, "boy with curly hair, waving"),
    ("mcChar08", 36, "girl in a wheelchair, waving"),
    ("mcChar11", 32, "boy with a cap, thumbs up"),
    ("mcChar13", 36, "teacher, explaining"),
    ("mcCharCloseSerius", 32, "guide thinking"),
    ("mcCharCloseHappy", 32, "guide cheering"),
    ("mcCharCloseSad", 32, "guide sad but encouraging"),
]


def slug(cls):
    """File-name stem of a class: mc3DTelingaAll3 -> telingaall3, mcCharCloseSad -> closesad."""
    if cls.startswith("mc3D"):
        return cls[4:].lower()
    return cls[6:].lower()


def model_frames(organ):
    return SWING_FRAMES if organ == "plmata" else TURN_FRAMES


def model_motion(organ):
    return "swing" if organ == "plmata" else "turn"

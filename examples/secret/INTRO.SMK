MOLDUX stand-in video INTRO

MOLDUX stand-in video OUTRO

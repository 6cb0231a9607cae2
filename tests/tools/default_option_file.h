// The option file of the built-in settings for the scene qvb, byte for byte as the program
// writes it (every "\n" and blank counts).
#pragma once

inline constexpr char kDefaultOptionFile[] =
    "+L/povray/include\n"
    "+L/povray/scenes\n"
    "+L/povray/scenes\n"
    "+Iqvb.pov\n"
    "+O/povray/scenes/qvb.raw +FR\n"
    "-V +DGT\n"
    "+W320 +H200  -C\n"
    "-A\n"
    "+B20 +MB1 +MS1000 \n"
    "+X\n"
    "+P\n";

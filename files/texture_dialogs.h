// The texture chooser dialog: picks a texture of the library into CurrentTextureName.
#pragma once

// mode 1: choose for an assignment. Returns non-zero when a texture was chosen.
int ChooseTextureDialog(int mode);

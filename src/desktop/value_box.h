#pragma once
// A box that holds one value (a bound, a count): the first click since the box last lost the
// keys selects the value, as Tab does, so what the player types replaces it; so does the first
// click after its window got the keys back on its own (the player came back from another
// window or workspace, a dialog closed). A drag that selects part of it keeps that part, and
// once the player has clicked or typed in the box, a click puts the cursor there.
class QLineEdit;

void selectValueOnClick(QLineEdit& box);

#pragma once

class QFrame;

namespace tecloria {

// Lets a framed control show that it holds the focus: while it does, its border is drawn plain
// in the highlight colour, as wide as its resting border (so nothing inside it moves), and it
// gets its resting border back when the focus leaves. For controls whose own look shows no
// focus, such as a picture or a text box under the default style.
void ShowFocusOnFrame(QFrame* frame);

}  // namespace tecloria

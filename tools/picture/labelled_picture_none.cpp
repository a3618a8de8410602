// Labelled pictures in a build without Qt: --labels is refused before the
// run, so Label is reached only by a caller that did not ask CanDrawLabels().
#include "labelled_picture.h"

struct TPictureLabeller::TPainter {};

bool CanDrawLabels() { return false; }

TPictureLabeller::TPictureLabeller() = default;
TPictureLabeller::~TPictureLabeller() = default;

const TScenePicture* TPictureLabeller::Label(const TScenePicture&, const TLabelScene&, std::string& error) {
  error = "the labels need the build with Qt, which draws their text";
  return nullptr;
}

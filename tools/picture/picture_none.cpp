// The pictures of a build without Qt: PNG files and --labels are refused
// before the run, so these are reached only by a caller that did not ask
// CanWritePng() or CanDrawLabels().
#include "labelled_picture.h"
#include "png_writer.h"

bool CanWritePng() { return false; }

bool EncodePng(const TScenePicture&, std::string&, std::string& error) {
  error = "this fizeau-trace was built without Qt, which writes PNG; use .ppm";
  return false;
}

struct TPictureLabeller::TPainter {};

bool CanDrawLabels() { return false; }

TPictureLabeller::TPictureLabeller() = default;
TPictureLabeller::~TPictureLabeller() = default;

const TScenePicture* TPictureLabeller::Label(const TScenePicture&, const TLabelScene&, std::string& error) {
  error = "the labels need the build with Qt, which draws their text";
  return nullptr;
}

#include "image_view_port.h"

void TImageViewPort::SetWidth(int32_t width) { View.SetWidth(width); }

void TImageViewPort::SetLeft(int32_t left) { View.SetLeft(left); }

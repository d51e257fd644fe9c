#include "app/PopupFreeDiamond.h"

ENGINE_COMPONENT(PopupFreeDiamond)

#include "drawing/Drawer.h"

#include "drawing/DrawerCache.h"

Drawer::~Drawer() {
    DrawerCache::forget(this);
}

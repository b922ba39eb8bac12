#include "view/CVertScrollDlgBar.h"

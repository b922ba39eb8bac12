#include "view/CHorzScrollDlgBar.h"

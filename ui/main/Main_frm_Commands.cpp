// The commands of MainMenu on the selected interval: maximum, minimum and
// the crossings, reported on the status line.
#include "ui/main/Main_frm.h"

void Main_frm::maxF_mnu_Click() {}

void Main_frm::minF_mnu_Click() {}

void Main_frm::Other1_mnu_Click(int) {}

#pragma once
// Printing: the print server asked within a bound, the open jobs and what their pages go into,
// paper names, the Print Setup dialog, what the user is told when a print fails, and the seams
// through which tests print.
// The other folders and the public platform include this face, not the files behind it.

#include "platform/qt/core/qt_side.h"

#include "platform/qt/printing/bounded_wait.h"
#include "platform/qt/printing/paper_sizes.h"
#include "platform/qt/printing/print_hooks.h"
#include "platform/qt/printing/print_jobs.h"
#include "platform/qt/printing/print_messages.h"
#include "platform/qt/printing/print_server.h"
#include "platform/qt/printing/print_setup_dialog.h"

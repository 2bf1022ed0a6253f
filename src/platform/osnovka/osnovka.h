#pragma once
// The base library: messages, INI files, folders, temporary names, passwords,
// wait and progress notices, the text viewer, fonts and the program's end.
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovka/viewer.h"
#include "platform/osnovka/window.h"

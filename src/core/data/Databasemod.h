#pragma once

// The data store: encrypted database files, their layout, connections and maintenance.
#include "codes.h"
#include "compact.h"
#include "database.h"
#include "dataerror.h"
#include "datafolder.h"
#include "dates.h"
#include "files.h"
#include "keyset.h"
#include "lockfile.h"
#include "money.h"
#include "place.h"
#include "schema.h"
#include "serverconf.h"
#include "statusletter.h"
#include "templatecopies.h"

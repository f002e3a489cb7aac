/*
 * Gives the callback's virtual destructor its one definition outside the class.
 */
#include "keldra/list_output_callback.h"

Kry_ListOutputCallback::~Kry_ListOutputCallback() = default;

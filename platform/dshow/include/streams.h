#pragma once
// The DirectShow base classes of this project: include this one header.
#include "base_com.h"
#include "media_type.h"
#include "base_filter.h"
#include "transform_filter.h"
#include "source_filter.h"
#include "renderer.h"
#include "property_page.h"
#include "class_factory.h"

/*
 * Wraps one host property-map object. The constructor asks the host for the map and queries its V2
 * interface from it, and the destructor releases both. Each call forwards to the map, or reports
 * false or kAaxNoHostObject when the host gave none. AAX_CPropertyMaps keeps every wrapper it
 * makes alive.
 */
#include "aax/aax_property_map.h"

#include <new>
#include <utility>

#include "aax/aax_host_object.h"

AAX_VPropertyMap::AAX_VPropertyMap(IACFUnknown* host)
    : map_(aax_host::Create<AAX_IACFPropertyMap>(host, kClsidPropertyMap, kIidPropertyMap)),
      mapV2_(aax_host::Query<AAX_IACFPropertyMap_V2>(map_, kIidPropertyMapV2)) {}

AAX_VPropertyMap::~AAX_VPropertyMap() {
  // Releases happen in the reverse order of acquisition: the V2 interface queried from map_ goes
  // first.
  aax_host::Release(mapV2_);
  aax_host::Release(map_);
}

bool AAX_VPropertyMap::GetProperty(int32_t property, int32_t* value) const {
  return map_ ? map_->GetProperty(property, value) : false;
}

AAX_Result AAX_VPropertyMap::AddProperty(int32_t property, int32_t value) {
  return map_ ? map_->AddProperty(property, value) : kAaxNoHostObject;
}

AAX_Result AAX_VPropertyMap::RemoveProperty(int32_t property) {
  return map_ ? map_->RemoveProperty(property) : kAaxNoHostObject;
}

AAX_IPropertyMap* AAX_CPropertyMaps::New(IACFUnknown* host) {
  std::unique_ptr<AAX_VPropertyMap> made(new (std::nothrow) AAX_VPropertyMap(host));
  maps_.push_back(std::move(made));  // a failed push leaves the map with `made`, which deletes it
  return maps_.back().get();
}

/*
 * Wraps one host component descriptor. The constructor references the host, creates the descriptor
 * through it and queries the V2 interface from that descriptor. Each Add method forwards its
 * arguments unchanged, or answers kAaxNoHostObject when no descriptor was created. Property maps
 * come from propertyMaps_ and live until destruction. Destruction clears the maps, then releases
 * V2, the descriptor and the host, the reverse of the order in which they were acquired.
 */
#include "aax/aax_component_descriptor.h"

#include "aax/aax_host_object.h"

AAX_VComponentDescriptor::AAX_VComponentDescriptor(IACFUnknown* host) : host_(host) {
  if (host_) host_->AddRef();
  descriptor_ = aax_host::Create<AAX_IACFComponentDescriptor>(host_, kClsidComponentDescriptor, kIidComponentDescriptor);
  descriptorV2_ = aax_host::Query<AAX_IACFComponentDescriptor_V2>(descriptor_, kIidComponentDescriptorV2);
}

AAX_VComponentDescriptor::~AAX_VComponentDescriptor() {
  propertyMaps_.Clear();
  // The V2 interface is released before the descriptor it was queried from.
  aax_host::Release(descriptorV2_);
  aax_host::Release(descriptor_);
  aax_host::Release(host_);
}

AAX_Result AAX_VComponentDescriptor::AddAudioIn(int32_t field) {
  return descriptor_ ? descriptor_->AddAudioIn(field) : kAaxNoHostObject;
}

AAX_Result AAX_VComponentDescriptor::AddAudioOut(int32_t field) {
  return descriptor_ ? descriptor_->AddAudioOut(field) : kAaxNoHostObject;
}

AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength(int32_t field) {
  return descriptor_ ? descriptor_->AddAudioBufferLength(field) : kAaxNoHostObject;
}

AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem(int32_t field, int32_t stemFormat, const char* name) {
  return descriptor_ ? descriptor_->AddAuxOutputStem(field, stemFormat, name) : kAaxNoHostObject;
}

AAX_Result AAX_VComponentDescriptor::AddPrivateData(int32_t field, int32_t size, uint32_t options) {
  return descriptor_ ? descriptor_->AddPrivateData(field, size, options) : kAaxNoHostObject;
}

AAX_Result AAX_VComponentDescriptor::AddMeters(int32_t field, const uint32_t* meterIds, uint32_t count) {
  return descriptor_ ? descriptor_->AddMeters(field, meterIds, count) : kAaxNoHostObject;
}

AAX_Result AAX_VComponentDescriptor::AddMIDINode(int32_t field, int32_t nodeKind, const char* name, uint32_t channelMask) {
  return descriptor_ ? descriptor_->AddMIDINode(field, nodeKind, name, channelMask) : kAaxNoHostObject;
}

AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap() { return propertyMaps_.New(host_); }

AAX_IPropertyMap* AAX_VComponentDescriptor::CopyPropertyMap(const AAX_IPropertyMap& source) {
  AAX_IPropertyMap* copy = NewPropertyMap();
  // Null when the new owned map could not be made; nothing is copied in that case.
  if (!copy) return nullptr;
  // Probes each of the 342 identifiers from 10 through 351 inclusive; only those the source
  // answers for are added, with the value it gives.
  for (int32_t property = 10; property <= 351; ++property) {
    int32_t value = 0;
    if (source.GetProperty(property, &value)) copy->AddProperty(property, value);
  }
  return copy;
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc(void* renderProc, AAX_IPropertyMap* properties, void* a, void* b, void* c) {
  // The property map goes to the host as its host object through AAX_HostObjectOf; the three
  // opaque pointers pass through untouched.
  return descriptor_ ? descriptor_->AddProcessProc(renderProc, AAX_HostObjectOf(properties), a, b, c) : kAaxNoHostObject;
}

list(APPEND KERNEL_SOURCES
  attribs/attrib_st.cpp
  attribs/attrib_gen.cpp
  attribs/attrib_gen_values.cpp
  attribs/colour_attribs.cpp
  attribs/named_attribs.cpp
)

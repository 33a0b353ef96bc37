# nebu --data-dir xcvr_wrap
# Dividers of 2^32 (printed as their low 32 bits) and of 0 reach no rate: one whose product
# wraps to 0 gives 0, and no choice divides by 0, also without a highest line rate.
> initialize 0 2 0
rc=0x00000000
> poke 0 2 0 0x02 0 0 0x0300
> getParameters 0 2 0 line_rate0 refclk_freq0=250
rc=0x00000000
line_rate0=0.000 FB=1, REF=0, DIVSEL=0
refclk_freq0=250
> getParameterChoices 0 2 0 line_rate0 refclk_freq0=250
rc=0x00000000
choice=0.000 FB=1, REF=1, DIVSEL=0
# exit 0
